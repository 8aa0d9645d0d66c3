/*
 * Keeps the pointer to the installed dialog seam and falls back to a built-in recorder while that
 * pointer is null.
 */
#include "dialogseam.h"
#include "session/recordingdialogs.h"

namespace {
DialogSeam *g_seam = nullptr;
}

DialogSeam &dialogs()
{
    static RecordingDialogs fallback;
    return g_seam ? *g_seam : fallback;
}

// Only the pointer is kept, so the seam must outlive its use here; install nullptr before
// destroying it.
void installDialogSeam(DialogSeam *seam) { g_seam = seam; }
