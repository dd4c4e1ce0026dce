/*
 * Sets what screen readers say for controls, which are found by object name under a root window.
 * Combo boxes with no visible caption get a hidden buddy label, and a live line's changes are
 * announced by renaming it.
 */
#include "shell/accessible_names.h"

#include "shell/control_names.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QWidget>
#include <algorithm>

namespace vistrel {

void nameForScreenReaders(QWidget& root, std::initializer_list<AccessibleText> table) {
    for (const AccessibleText& entry : table) {
        // The root is tested by its own name first, so a table can name the window itself.
        // Otherwise findChild searches all descendants and takes the first match, so a name must
        // be unique under the root for the right control to be named.
        QWidget* control = root.objectName() == QLatin1String(entry.objectName)
                               ? &root
                               : root.findChild<QWidget*>(entry.objectName);
        // Names the table holds but the root lacks are skipped without notice.
        if (control == nullptr) {
            continue;
        }
        control->setAccessibleName(entry.name);
        // A combo box counts as labelled only when a QLabel among its parent's direct children has
        // it as buddy. A label elsewhere in the tree does not count.
        if (qobject_cast<QComboBox*>(control) != nullptr) {
            const bool labelled = std::any_of(
                control->parentWidget()->children().cbegin(),
                control->parentWidget()->children().cend(), [control](const QObject* sibling) {
                    const auto* label = qobject_cast<const QLabel*>(sibling);
                    return label != nullptr && label->buddy() == control;
                });
            if (!labelled) {
                // The hidden label added here is a sibling buddy, so a second pass over the same
                // table finds it and adds no second one.
                labelForScreenReaders(control, entry.name);
            }
        }
        // Without a description in the entry, the control keeps whatever description it already
        // had.
        if (entry.description != nullptr) {
            control->setAccessibleDescription(entry.description);
        }
    }
}

// Each entry pairs a main-window object name with what the control is called, plus a description
// where the name alone would not say what the control does. Controls the table leaves out get no
// name from it.
void nameMainWindowForScreenReaders(QWidget& window) {
    using namespace controls;
    // Source and destination controls are alike but for their side: the names say which.
    nameForScreenReaders(
        window,
        {
            {kSourceDrive, "Source drive", "The drive whose folders the source folder list shows"},
            {kSourceFolderList, "Source folder list",
             "The folder whose pictures go into the gallery; Enter opens a folder"},
            {kSourceFolder, "Source folder", "The path of the folder of pictures"},
            {kSourceFolderLabel, "Source folder help"},
            {kJpgBox, "JPG pictures"},
            {kGifBox, "GIF pictures"},
            {kBmpBox, "BMP pictures"},
            {kPicturesPerPage, "Pictures per page"},
            {kPicturesPerPageLabel, "Pictures per page help"},
            {kPageTitleLabel, "Web title help"},
            {kPageTitle, "Web title"},
            {kFilePrefix, "File prefix"},
            {kFilePrefixLabel, "File prefix help"},
            {kHelpPane, "Help", "The help page of the setting last used"},
            {kDestinationDrive, "Destination drive",
             "The drive whose folders the destination folder list shows"},
            {kDestinationFolderList, "Destination folder list",
             "The folder the web site is written into; Enter opens a folder"},
            {kNewFolder, "New destination folder"},
            {kAbout, "About Vistrel"},
            {kDestinationFolder, "Destination folder", "The path of the folder for the web site"},
            {kDestinationFolderLabel, "Destination folder help"},
            {kKeepNames, "Keep current image names"},
            {kModifyExisting, "Modify existing project"},
            {kManualCaptions, "Manually add picture captions"},
            {kCaptionLinks, "Add caption hyperlinks"},
            {kAskForEachPicture, "Prompt for accept or reject"},
            {kProjectList, "Existing projects",
             "The projects of the destination folder; with Modify existing project on, a "
             "click reopens one"},
            {kScaleSlider, "Image scaling", "Smaller to the left, larger to the right"},
            {kScaleSliderLabel, "Image scaling help"},
            {kScaleLabel, "Image scale help"},
            {kScale, "Image scale factor"},
            {kTextColor, "Web text colour"},
            {kSample, "Sample of background and text"},
            {kBackgroundBrowser, "Background image browser"},
            {kSatinTile, "Satin cloth background"},
            {kMarbleTile, "Dark brown marble background"},
            {kPlantTile, "Plant background"},
            {kBlueClothTile, "Blue cloth background"},
            {kBackgroundLabel, "Web page background help"},
            {kBackground, "Web page background", "The path of the picture tiled behind every page"},
            {kGenerate, "Generate web site"},
            {kCancel, "Cancel"},
            {kStop, "Stop"},
            {kPreview, "Picture in hand"},
            {kPreviewCaption, "Picture caption"},
            {kProcessingLabel, "Progress"},
            {kMoreKinds, "More picture types"},
            {kWebReady, "Web-ready pictures"},
            {kWebReadySettings, "Web-ready settings"},
            {kAlbums, "Albums from sub-folders"},
            {kVideos, "Video clips"},
            {kCaptionsFromPictures, "Captions from pictures"},
            {kOrder, "Picture order"},
        });
}

// The label is made under the control's parent so that the sibling search in nameForScreenReaders
// finds it. It is hidden, so it takes no room and draws nothing.
void labelForScreenReaders(QWidget* control, const QString& name) {
    auto* label = new QLabel(name, control->parentWidget());
    // Its object name is the control's own with Name appended, which keeps it distinct from the
    // control in findChild searches.
    label->setObjectName(control->objectName() + "Name");
    label->setBuddy(control);
    label->hide();
}

void announceChange(QWidget* line, const QString& whole) {
    line->setAccessibleName(whole);
    // The NameChanged event is sent only after the new name is set, so a reader that asks again
    // gets the new text.
    QAccessibleEvent event(line, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace vistrel
