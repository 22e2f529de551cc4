#pragma once
// A line edit with a button at its end that picks a folder through the
// dialogs seam, starting from the folder typed.

#include <QLineEdit>

class TDirectoryEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TDirectoryEdit(QWidget* parent = nullptr);
    void SelecionaPasta();
};
