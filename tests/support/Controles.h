#pragma once
// A window's controls as tests reach them: by the object names its form gives them.

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace pe::teste {

// The child of `janela` of type T named `nome`. A name the form lacks stops the test program at
// once and says which, instead of a crash on a null pointer later.
template <typename T> T* controle(const QObject& janela, const char* nome) {
    T* achado = janela.findChild<T*>(QLatin1String(nome));
    if (achado == nullptr)
        qFatal("%s has no %s named %s", qPrintable(janela.objectName()),
               T::staticMetaObject.className(), nome);
    return achado;
}

// The open window of type T named `nome` (a dialog with a parent is a window too), or null while
// none exists: a window released later is found until it is gone.
template <typename T> T* janelaAberta(const char* nome) {
    for (QWidget* janela : QApplication::topLevelWidgets())
        if (auto* achada = qobject_cast<T*>(janela);
            achada && achada->objectName() == QLatin1String(nome))
            return achada;
    return nullptr;
}

} // namespace pe::teste
