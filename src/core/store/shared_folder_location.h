#pragma once

#include <QString>

namespace holdara {

// Where the shared folder is or would be ($HOLDARA_GROUP_DIR, else
// $XDG_DATA_HOME/group.com.zelmor.Holdara), whether or not it can be made;
// empty when no data folder is known.
QString sharedFolderLocation();

}  // namespace holdara
