#pragma once
// The data module: holder of the program's one database connection.
// Created third at start-up, after the main window and the password dialog.

#include <QObject>

class TDmMaster : public QObject {
    Q_OBJECT
public:
    explicit TDmMaster(QObject* parent = nullptr);
    ~TDmMaster() override;
};

extern TDmMaster* DmMaster;
