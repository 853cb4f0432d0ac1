// The association editor's pages (the visit they belong to: config/association_visit.h):
// the list file read page by page (resting between pages, dos::Rest), the full redraw
// onto the first page, and paging.
//
// A page holds 28 lines of VIQ_VIEW.DAT. The first page shows line 1, `DefaultViewer`,
// whole under a header and lines 2 to 28 as rows; every further page shows 28 rows. A row
// shows an association's extension and its program up to and including the first blank,
// never its parameters or markers. Paging forward reads on from where the page before
// stopped and remembers where each page began; paging back goes straight to where its
// page began, so every page costs the same wherever it lies in the list. The positions hold
// for the version of the list the pages were read from (config/stale_view.h).
#pragma once

#include "config/association_visit.h"

namespace config {

// A fresh visit: notice pending, first page, list file not open.
void StartAssociationVisit();

// Closes the list file when it is open (before every write and every reopening).
void CloseAssociationList();

// Whether the list file had a line after the last one shown.
bool MoreAssociationLines();

// The full redraw onto the first page: closes and reopens the list file (forgetting where
// the pages began), draws the panel,
// the buttons, the header with `DefaultViewer` and the rows, "PgDn" when lines follow,
// then the notice when it is pending. Leaves the pointer visible.
void DrawAssociationEditor();

// "PgDn": the next 28 lines, read on from where the page stopped, through the list that
// rests between pages: one look tells that it is still the version read (no name resolved,
// no lock taken); a list that another program has changed meanwhile is shown again from
// its first page instead, with the message box that says so.
void NextAssociationPage();

// "PgUp": the 28 lines before the page, read from where that page began (as for PgDn).
void PreviousAssociationPage();

}  // namespace config
