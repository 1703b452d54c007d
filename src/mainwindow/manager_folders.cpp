// The theme and language folders that the theme and language commands offer.
#include "mainwindow/manager.h"

namespace mainwindow {

namespace {

const appearance::FolderList& NoFolders()
{
    static const appearance::FolderList none;
    return none;
}

} // namespace

const appearance::FolderList& Manager::ThemeList() const
{
    return themes ? themes->ThemeList() : NoFolders();
}

const appearance::FolderList& Manager::LanguageList() const
{
    return languages ? languages->LanguageList() : NoFolders();
}

} // namespace mainwindow
