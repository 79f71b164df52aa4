#include "base/Idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace pe::idioma {

QLocale localeInterface() {
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

std::unique_ptr<QTranslator> instalarTraducaoQt() {
    auto traducao = std::make_unique<QTranslator>();
    if (!traducao->load(localeInterface(), QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(traducao.get()))
        return nullptr;
    return traducao;
}

bool qtJaTraduzido() {
    // Every dialog's button texts come from this context.
    const char* const original = "Cancel";
    return QCoreApplication::translate("QPlatformTheme", original) != QLatin1String(original);
}

} // namespace pe::idioma
