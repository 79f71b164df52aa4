#include "framework/report/Medidas.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <mutex>

namespace pe::relatorio {

void registrarSubstituicoesFontes() {
    static std::once_flag feito;
    std::call_once(feito, [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"),
                                  QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    });
}

QFont fonteQt(const Fonte& fonte) {
    registrarSubstituicoesFontes();
    QFont f(fonte.familia);
    f.setPixelSize(static_cast<int>(std::lround(fonte.pontos * unidadesPorPolegada / 72.0)));
    f.setBold(fonte.negrito);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

double alturaLinha(const Fonte& fonte) {
    return unidadesParaMm(QFontMetricsF(fonteQt(fonte)).lineSpacing());
}

QStringList quebrarLinhas(const QString& texto, const Fonte& fonte, double largura) {
    QStringList linhas;
    if (texto.isEmpty())
        return linhas;
    const QFont f = fonteQt(fonte);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WordWrap);
    const double larguraUnidades = mmParaUnidades(largura);
    QString normalizado = texto;
    normalizado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragrafo : normalizado.split(QLatin1Char('\n'))) {
        if (paragrafo.trimmed().isEmpty()) {
            linhas << QString();
            continue;
        }
        QTextLayout layout(paragrafo, f);
        layout.setTextOption(opcao);
        layout.beginLayout();
        for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
            linha.setLineWidth(larguraUnidades);
            linhas << paragrafo.mid(linha.textStart(), linha.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return linhas;
}

} // namespace pe::relatorio
