#pragma once
// A window's controls as tests reach them: by the object names its form gives them.

#include <QObject>
#include <QString>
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

} // namespace pe::teste
