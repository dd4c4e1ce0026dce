#pragma once

#include "common/path_helpers.h"

#include <QString>
#include <string>

namespace vistrel {

// The core speaks UTF-8 std::string, the controls QString.
inline QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// name in folder, joined as the core joins paths.
inline QString pathInFolder(const QString& folder, const QString& name) {
    return fromStd(joinPath(folder.toStdString(), name.toStdString()));
}

} // namespace vistrel
