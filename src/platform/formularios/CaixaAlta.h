#pragma once
// Edits whose letters are shown and taken in capitals: the conversion
// happens as the text changes, typed or set by code, keeping the cursor.

class QLineEdit;
class QWidget;

void ConverteParaMaiusculas(QLineEdit* edit);
// Every QLineEdit under `raiz` whose dynamic property "maiusculas" is true.
void ConverteMarcadasParaMaiusculas(QWidget* raiz);
