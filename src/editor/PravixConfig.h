#pragma once
// The main block: creates the main window, the password dialog and the data
// module in this order, shows the window and runs the message loop.

class QApplication;

int PravixConfig(QApplication& aplicacao);
