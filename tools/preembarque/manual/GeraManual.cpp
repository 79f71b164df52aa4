// gera-manual: writes the manual page preembarque(1) at build time from the same tables the
// command parses its options with, into the page's hand-written template.
//
//   gera-manual MODELO SAIDA   (MODELO holds @VERSAO@, @SINOPSE@, @COMANDOS@, @OPCOES_GERAIS@)

#include "Versao.h"
#include "tools/preembarque/Comandos.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

using pe::ferramenta::DescricaoComando;

namespace {

// Text as roff reads it: backslashes and hyphens escaped, no line starting a request.
QString roff(QString texto) {
    // Backslashes go first. "a-b" becomes "a\-b"; in the other order the backslash just added for
    // the hyphen would itself be escaped and show up on the page.
    texto.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    texto.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // A dot or apostrophe at the start of a line marks a roff request; the zero-width \& in front
    // turns it back into text. Just the first character is examined, so the text should be a
    // single line.
    if (texto.startsWith(QLatin1Char('.')) || texto.startsWith(QLatin1Char('\'')))
        texto.prepend(QStringLiteral("\\&"));
    return texto;
}

QString nomesOpcao(const QCommandLineOption& opcao) {
    QStringList nomes;
    // One-letter names get one dash, longer ones two. The dashes pass through roff() with the name
    // while the font marks stay outside it, so --print comes out as \fB\-\-print\fR.
    for (const QString& nome : opcao.names())
        nomes << QStringLiteral("\\fB") + roff((nome.size() == 1 ? "-" : "--") + nome) +
                     QStringLiteral("\\fR");
    QString texto = nomes.join(QStringLiteral(", "));
    if (!opcao.valueName().isEmpty())
        texto += QStringLiteral(" \\fI") + roff(opcao.valueName()) + QStringLiteral("\\fR");
    return texto;
}

QString opcoes(const QList<QCommandLineOption>& lista) {
    QString texto;
    for (const QCommandLineOption& opcao : lista) {
        // .TP takes the next line as the tag and what follows as the indented body, so the names
        // need a line of their own.
        texto += QStringLiteral(".TP\n") + nomesOpcao(opcao) + QLatin1Char('\n') +
                 roff(opcao.description());
        // For --copias of r213 this adds " Padrão: 1." after the description; options without a
        // default get nothing.
        if (!opcao.defaultValues().isEmpty())
            texto += QStringLiteral(" Padrão: ") + roff(opcao.defaultValues().join(' ')) +
                     QLatin1Char('.');
        texto += QLatin1Char('\n');
    }
    return texto;
}

QString sinopse() {
    QString texto;
    for (const pe::ferramenta::Comando& comando : pe::ferramenta::comandos()) {
        const DescricaoComando d = comando.descricao();
        // .B sets just its own line in bold, so the arguments on the next line stay in normal
        // type, and .br keeps each command on a separate line.
        texto += QStringLiteral(".B preembarque ") +
                 roff((QStringList{d.nome} + d.palavras).join(' ')) + QLatin1Char('\n') +
                 roff(d.sinopse) + QStringLiteral("\n.br\n");
    }
    return texto + QStringLiteral(".B preembarque \\-\\-versao\n");
}

QString secaoComandos() {
    QString texto;
    for (const pe::ferramenta::Comando& comando : pe::ferramenta::comandos()) {
        const DescricaoComando d = comando.descricao();
        // Each command gets its subsection: the summary, the longer description as a new
        // paragraph, the old spellings, and last its options.
        texto += QStringLiteral(".SS ") + roff((QStringList{d.nome} + d.palavras).join(' ')) +
                 QLatin1Char('\n') + roff(d.resumo) + QStringLiteral("\n.PP\n") +
                 roff(d.descricao) + QLatin1Char('\n');
        for (const pe::ferramenta::GrafiaComando& grafia : d.apelidos)
            texto += QStringLiteral(".PP\nNome antigo, ainda aceito: \\fB") +
                     roff((QStringList{grafia.nome} + grafia.palavras).join(' ')) +
                     QStringLiteral("\\fR.\n");
        texto += opcoes(d.opcoes);
    }
    return texto;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fputs("uso: gera-manual MODELO SAIDA\n", stderr);
        return 2;
    }
    QFile modelo(QString::fromLocal8Bit(argv[1]));
    if (!modelo.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "gera-manual: %s: %s\n", argv[1], qPrintable(modelo.errorString()));
        return 1;
    }
    QString pagina = QString::fromUtf8(modelo.readAll());
    pagina.replace(QStringLiteral("@VERSAO@"), QStringLiteral(PE_VERSAO));
    // The markers for blocks include their line end because the generated text brings its own; a
    // marker not directly followed by a line end stays in the page as it is. @VERSAO@ has no such
    // condition and may stand within a line.
    pagina.replace(QStringLiteral("@SINOPSE@\n"), sinopse());
    pagina.replace(QStringLiteral("@COMANDOS@\n"), secaoComandos());
    pagina.replace(QStringLiteral("@OPCOES_GERAIS@\n"),
                   opcoes(pe::ferramenta::opcoesGerais() + pe::ferramenta::opcoesPrograma()));

    // QSaveFile writes to a temporary file and puts it in place at commit(), so a failed run
    // leaves an earlier page untouched. The three steps are chained so that the first to fail
    // skips the rest and its reason is printed.
    QSaveFile saida(QString::fromLocal8Bit(argv[2]));
    if (!saida.open(QIODevice::WriteOnly) || saida.write(pagina.toUtf8()) < 0 || !saida.commit()) {
        std::fprintf(stderr, "gera-manual: %s: %s\n", argv[2], qPrintable(saida.errorString()));
        return 1;
    }
    return 0;
}
