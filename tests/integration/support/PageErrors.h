#pragma once

#include <QString>

// Uncaught script errors of any page (the web engine logs them in the category "js" as
// "Uncaught …") fail the test function that was running when they came, so an error that the
// pages swallow in use still fails the suite. TARVO_WEB_TEST_MAIN turns this on for every test.

// Starts watching: the handler goes in on the first turn of the event loop, after the test
// library's own (which it passes every message on to).
void watchUncaughtPageErrors();
// The next uncaught error whose text contains fragment is expected (a test that provokes one on
// purpose) and fails nothing.
void expectUncaughtPageError(const QString &fragment);
// How many expected errors have not come yet.
int expectedUncaughtPageErrorsPending();
// How many uncaught errors came while no test function ran (they are printed when they come).
int uncaughtPageErrorsOutsideTests();
