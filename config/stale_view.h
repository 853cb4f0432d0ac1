// No stale view: an editor changes a list only while it is still what the editor read and
// shows. Another program (a second VIQCFG, install) may have changed it meanwhile; a change
// made from the old view would delete another line than the one clicked, drop an archiver
// added meanwhile, or put the extension table out of step with its list.
//
// Each editor notes the version of its list (config/seen_versions.h) before it reads it for
// the page; the archiver editor also keeps the table it showed. Before a change, under the
// installation's lock (product/list_lock.h), the editor compares: when they still match,
// the change is made under the same hold; when not, nothing is changed, the page is read
// and drawn again and a message box tells the user that another program changed the list.
#pragma once

#include <functional>

namespace config {

// Runs `change` when VIQ_VIEW.DAT is as the association editor read it; else draws the
// editor again and tells the user. Whether the change was made.
bool ChangeAssociationList(const std::function<void()>& change);

// Runs `change` when VIQ_ARCH.DAT and the extension table are as the archiver editor showed
// them (the table read afresh); else draws the editor again and tells the user. Whether the
// change was made.
bool ChangeArchiverPair(const std::function<void()>& change);

}  // namespace config
