// The wait cursor over work done in one go on the user's behalf (a page's
// load, a filter, a sort of many rows): shown from the call until the event
// loop runs again, which is when the work is over and the screen answers.
#pragma once

// Shows the wait cursor until the event loop next runs; calls made before
// then add nothing.
void VtBusyUntilIdle();
