/*
 * Passes a QString folder to the core's destination check and returns its message as a QString.
 */
#include "bridge/destination_check.h"

#include "bridge/qt_text.h"
#include "run/run_check.h"

namespace vistrel {

QString destinationProblem(const QString& folder) {
    return fromStd(vistrel::destinationProblem(folder.toStdString()));
}

} // namespace vistrel
