#pragma once

#include <string>

namespace vistrel {

// Where the program's parts lie. Built, the data files and the modules sit beside the
// executable; installed, the executable is in bin/, the data files in the data folder
// (share/vistrel) and the modules in the library folder (lib/vistrel).
struct AppLayout {
    // The application folder: help pages, navigation images, backgrounds, samples.
    std::string dataFolder;
    // The modules: window, picture maker and metadata reader.
    std::string moduleFolder;
};

// The layout around the executable in executableFolder: the build's when the data files lie
// beside it, else the installed one, both found from the executable's own place.
AppLayout locateApp(const std::string& executableFolder);

// The folder of the modules that belong to the data files in dataFolder.
std::string moduleFolderOf(const std::string& dataFolder);

// The layout whose data files are in dataFolder: what a run, which knows its data folder,
// loads its modules from.
AppLayout layoutOfDataFolder(const std::string& dataFolder);

// True when dataFolder is the data folder of an installed program: its modules lie where an
// installation puts them.
bool isInstalledDataFolder(const std::string& dataFolder);

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs, else ~/Pictures.
std::string userPicturesFolder();

// The program's folder in the user's configuration folder: vistrel in XDG_CONFIG_HOME, else
// in ~/.config. Not made here.
std::string userConfigFolder();

// The destination a fresh start offers: testweb in a build's application folder that may be
// written, else Vistrel in the user's pictures folder, made here when missing so that the
// window can show it. Window and batch command both start from it.
std::string defaultDestinationFolder(const std::string& dataFolder);

} // namespace vistrel
