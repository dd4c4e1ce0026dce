/*
 * Holds the object name of every control, grouped by window, as constants used by code and by the
 * accessibility tables instead of literal names. findChild matches these values exactly, so
 * changing one breaks every lookup that uses it.
 */
#pragma once

// The object names of the controls. Help pages and tests find controls by these names, so
// they never change; the constants say what each control is.
namespace vistrel::controls {

// The main window, in the order its controls are made.
inline constexpr char kMainWindow[] = "picpost";
// The tables in accessible_names.cpp find each constant with findChild under one window, so a
// value needs to be unique among that window's descendants.
inline constexpr char kSourceDrive[] = "Drive1";
inline constexpr char kSourceFolderList[] = "Dir1";
inline constexpr char kSourceFolder[] = "sname";
// kAboutAuthors has the same value, and the About box is made as a child of the main window. A
// findChild for this name under the main window could therefore match either once an About box
// exists. When the main window names its controls in its constructor, none exists yet.
inline constexpr char kSourceFolderLabel[] = "Label1";
inline constexpr char kJpgBox[] = "chkjpg";
inline constexpr char kGifBox[] = "chkgif";
inline constexpr char kBmpBox[] = "chkbmp";
inline constexpr char kPicturesPerPage[] = "perpage";
inline constexpr char kPicturesPerPageLabel[] = "Label4";
inline constexpr char kPageTitleLabel[] = "titlelab";
inline constexpr char kPageTitle[] = "ptitle";
inline constexpr char kFilePrefix[] = "prefix";
inline constexpr char kFilePrefixLabel[] = "Label5";
inline constexpr char kHelpPane[] = "insthtml";
// This name is left out of the main window's accessibility table, as are kMoreKindsLabel,
// kOrderLabel, kTextColorLabel, kSampleText, kPictureNumber, kOfLabel and kPictureCount. None of
// these gets a name or description from that table.
inline constexpr char kHelpHint[] = "Label10";
inline constexpr char kDestinationDrive[] = "Drive2";
inline constexpr char kDestinationFolderList[] = "Dir2";
// Our own: makes a new folder in the destination folder list's folder.
inline constexpr char kNewFolder[] = "newFolder";
inline constexpr char kAbout[] = "Aboutd";
inline constexpr char kDestinationFolder[] = "dname";
inline constexpr char kDestinationFolderLabel[] = "Label3";
inline constexpr char kKeepNames[] = "keepname";
inline constexpr char kWebReady[] = "webready";
// Our own: opens the web-ready settings.
inline constexpr char kWebReadySettings[] = "webReadySettings";
inline constexpr char kAlbums[] = "albums";
inline constexpr char kVideos[] = "videos";
inline constexpr char kMoreKinds[] = "morekinds";
inline constexpr char kMoreKindsLabel[] = "morekindslabel";
inline constexpr char kCaptionsFromPictures[] = "captionsource";
inline constexpr char kOrder[] = "order";
inline constexpr char kOrderLabel[] = "orderlabel";
// The accessibility table calls this control Modify existing project. The main window reopens a
// clicked project only while that choice is on.
inline constexpr char kModifyExisting[] = "resize";
inline constexpr char kManualCaptions[] = "mancaption";
inline constexpr char kCaptionLinks[] = "reflink";
inline constexpr char kAskForEachPicture[] = "accrej";
inline constexpr char kProjectList[] = "exfile";
inline constexpr char kScaleSlider[] = "Slider1";
inline constexpr char kScaleSliderLabel[] = "Label2";
inline constexpr char kScaleLabel[] = "Label6";
inline constexpr char kScale[] = "iscale";
inline constexpr char kTextColor[] = "Command3";
inline constexpr char kTextColorLabel[] = "Label7";
inline constexpr char kSample[] = "samplep";
inline constexpr char kSampleText[] = "sampleT";
inline constexpr char kBackgroundBrowser[] = "fbrowse";
inline constexpr char kSatinTile[] = "Picture1";
inline constexpr char kMarbleTile[] = "Picture3";
inline constexpr char kPlantTile[] = "Picture5";
inline constexpr char kBlueClothTile[] = "Picture6";
inline constexpr char kBackgroundLabel[] = "Label11";
inline constexpr char kBackground[] = "bkgrnd";
inline constexpr char kGenerate[] = "Command1";
inline constexpr char kCancel[] = "Command2";
// Our own: stops a run.
inline constexpr char kStop[] = "stopRun";
inline constexpr char kPreview[] = "picscreen";
inline constexpr char kPreviewCaption[] = "screencaption";
inline constexpr char kProcessingLabel[] = "Label8";
inline constexpr char kPictureNumber[] = "clab1";
inline constexpr char kOfLabel[] = "Label9";
inline constexpr char kPictureCount[] = "clab2";

// The background picker ("File Selection").
inline constexpr char kBackgroundPicker[] = "PickFile";
inline constexpr char kBackgroundPickerDrive[] = "filedrive";
inline constexpr char kBackgroundPickerFolders[] = "filedir";
inline constexpr char kBackgroundPickerFiles[] = "Filelist";
inline constexpr char kBackgroundPickerSelection[] = "frombrow";
inline constexpr char kBackgroundPickerDone[] = "pathdone";

// The hyperlink picker ("Select the Hyperlink file").
inline constexpr char kLinkPicker[] = "Form2";
inline constexpr char kLinkPickerDrive[] = "Drive3";
inline constexpr char kLinkPickerFolders[] = "Dir3";
inline constexpr char kLinkPickerFiles[] = "hyfile";
inline constexpr char kLinkPickerName[] = "hylink";
inline constexpr char kLinkPickerSkip[] = "skipit";
inline constexpr char kLinkPickerCancel[] = "Abt1";
inline constexpr char kLinkPickerDone[] = "form2done";
// Our own: what the buttons do.
inline constexpr char kLinkPickerHelp[] = "form2help";

// "Web-ready settings" (ours).
inline constexpr char kWebReadyDialog[] = "webReadyDialog";
inline constexpr char kDisplaySize[] = "displaySize";
inline constexpr char kDisplaySizeLabel[] = "displaySizeLabel";
inline constexpr char kWebFormat[] = "webFormat";
inline constexpr char kWebFormatLabel[] = "webFormatLabel";
inline constexpr char kPublishOriginals[] = "publishOriginalsBox";
inline constexpr char kKeepLocation[] = "keepLocation";
inline constexpr char kTheme[] = "theme";
inline constexpr char kThemeLabel[] = "themeLabel";
inline constexpr char kThemeFolder[] = "themeFolder";
inline constexpr char kWebReadyLanguage[] = "webReadyLanguage";
inline constexpr char kWebReadyLanguageLabel[] = "webReadyLanguageLabel";
inline constexpr char kWebReadyLanguageProblem[] = "webReadyLanguageProblem";
inline constexpr char kPictureGrid[] = "pictureGrid";
inline constexpr char kPictureGridLabel[] = "pictureGridLabel";
inline constexpr char kPictureDetails[] = "pictureDetails";
inline constexpr char kBaseUrl[] = "baseUrl";
inline constexpr char kBaseUrlProblem[] = "baseUrlProblem";
inline constexpr char kWebReadyOk[] = "webReadyOk";
inline constexpr char kWebReadyCancel[] = "webReadyCancel";
inline constexpr char kWebReadyHelp[] = "webReadyHelp";

// The About box.
inline constexpr char kAboutBox[] = "frmAbout";
inline constexpr char kAboutVersion[] = "lblVersion";
// Label1, Label2 and Label3 repeat the values of kSourceFolderLabel, kScaleSliderLabel and
// kDestinationFolderLabel, and the About box lives under the main window. See kSourceFolderLabel.
inline constexpr char kAboutAuthors[] = "Label1";
inline constexpr char kAboutDescription[] = "lblDescription";
inline constexpr char kAboutContact[] = "Label2";
inline constexpr char kAboutLicence[] = "Label3";
inline constexpr char kAboutOk[] = "cmdOK";

} // namespace vistrel::controls
