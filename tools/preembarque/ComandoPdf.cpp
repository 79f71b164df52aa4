/*
 * Produces the R213 of one shipment as a PDF or on the default printer, and holds abrirSessao,
 * which other subcommands also use. comandoR213Completo looks at the raw arguments and sends a
 * call asking for paper output to comandoR213Papel, and the rest to comandoR213. On the paper path
 * executar parses and checks the options, opens the session and then draws; what it throws becomes
 * one line on standard error and status 1.
 */
#include "tools/preembarque/ComandoPdf.h"

#include "framework/Erros.h"
#include "module/TextoLogin.h"
#include "reports/layout/LayoutR213.h"
#include "session/Global_Library.h"
#include "tools/preembarque/ComandoR213.h"

#include <QCommandLineParser>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstdio>

namespace pe::ferramenta {

namespace {

// Messages may span lines, as database errors often do; line feeds become spaces so that each
// failure stays on one line.
void avisar(const QString& texto) {
    std::fputs(qUtf8Printable(QStringLiteral("preembarque r213: ") +
                              QString(texto).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                              QLatin1Char('\n')),
               stderr);
}

double numero(const QCommandLineParser& parser, const QString& opcao) {
    bool ok = false;
    const qlonglong valor = parser.value(opcao).toLongLong(&ok);
    if (!ok)
        throw Erro(
            QStringLiteral("--%1 pede um número inteiro: %2").arg(opcao, parser.value(opcao)));
    return static_cast<double>(valor);
}

// Runs before any parsing, so it compares text: "--pdf x", "--pdf=x" and "--print" match, while
// "--pdfx" does not. A new spelling of these options must be added here as well as in the table of
// executar.
bool pedePapel(const QStringList& argumentos) {
    for (const QString& a : argumentos)
        if (a == QLatin1String("--pdf") || a.startsWith(QLatin1String("--pdf=")) ||
            a == QLatin1String("--print"))
            return true;
    return false;
}

int executar(const QStringList& argumentos) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("O R213 de um embarque, em PDF ou na impressora."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("login"), QStringLiteral("Texto de login (linhas NOME=VALOR)."),
         QStringLiteral("arquivo")},
        {QStringLiteral("empresa"), QStringLiteral("Código da empresa."), QStringLiteral("N")},
        {QStringLiteral("data"), QStringLiteral("Data de faturamento, DD/MM/AAAA."),
         QStringLiteral("data")},
        {QStringLiteral("destino"), QStringLiteral("Destino de abate."), QStringLiteral("N")},
        {QStringLiteral("pedido"), QStringLiteral("Pedido (0: todos)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("pdf"), QStringLiteral("Grava o relatório em PDF."),
         QStringLiteral("arquivo")},
        {QStringLiteral("print"), QStringLiteral("Imprime na impressora padrão.")},
    });
    // parse expects the program name at index 0 and skips it. The subcommand at index 1 must go,
    // or it would count as a positional argument and be refused below; the list therefore needs at
    // least two entries.
    QStringList semSubcomando = argumentos;
    semSubcomando.removeAt(1);
    if (!parser.parse(semSubcomando))
        throw Erro(parser.errorText());
    if (!parser.positionalArguments().isEmpty())
        throw Erro(
            QStringLiteral("argumento inesperado: %1").arg(parser.positionalArguments().first()));
    const bool pdf = parser.isSet(QStringLiteral("pdf"));
    // Equal values mean both options or neither: true == true and false == false both throw, so
    // past this line pdf alone tells the two outputs apart.
    if (pdf == parser.isSet(QStringLiteral("print")))
        throw Erro(QStringLiteral("use --pdf ARQUIVO ou --print (um dos dois)"));
    // "pedido" is not in this list because its default "0", all orders, is a usable value.
    for (const char* obrigatoria : {"login", "empresa", "data", "destino"})
        if (!parser.isSet(QString::fromLatin1(obrigatoria)))
            throw Erro(QStringLiteral("falta --%1").arg(QLatin1String(obrigatoria)));

    r213::ParametrosR213 parametros;
    parametros.codigoEmpresa = numero(parser, QStringLiteral("empresa"));
    // fromString gives an invalid date for text of another form and for days that do not exist,
    // such as 31/02/2026, so the one check below covers both.
    parametros.data =
        QDate::fromString(parser.value(QStringLiteral("data")), QStringLiteral("dd/MM/yyyy"));
    if (!parametros.data.isValid())
        throw Erro(QStringLiteral("data inválida (use DD/MM/AAAA): %1")
                       .arg(parser.value(QStringLiteral("data"))));
    parametros.idDestinoAbate = numero(parser, QStringLiteral("destino"));
    parametros.sequencialPedido = numero(parser, QStringLiteral("pedido"));

    // Opened after the options have been checked, so a malformed value is reported without a
    // connection attempt.
    TGlobal_Library sessao;
    abrirSessao(sessao, parser.value(QStringLiteral("login")));
    r213::DadosR213 dados(sessao.DBXConnection());
    if (pdf) {
        r213::gerarPdfR213(dados, parametros, parser.value(QStringLiteral("pdf")));
        return 0;
    }
    const QPrinterInfo padrao = QPrinterInfo::defaultPrinter();
    // Tested before the QPrinter is built, so a machine with no default printer gets a clear
    // error.
    if (padrao.isNull())
        throw Erro(QStringLiteral("nenhuma impressora padrão configurada"));
    QPrinter impressora(padrao, QPrinter::HighResolution);
    r213::imprimirR213(dados, parametros, impressora);
    return 0;
}

} // namespace

// Copies the login text's values into the session's connection and then opens it. The parameters
// must be set before abrir, which takes no arguments. An unreadable file throws with the system's
// reason, before the connection is touched.
void abrirSessao(TGlobal_Library& sessao, const QString& arquivoLogin) {
    QFile arquivo(arquivoLogin);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw Erro(
            QStringLiteral("não foi possível ler %1: %2").arg(arquivoLogin, arquivo.errorString()));
    const TextoLogin login = lerTextoLogin(arquivo.readAll().constData());
    Conexao& conexao = sessao.DBXConnection();
    conexao.definirParametro(QStringLiteral("Database"),
                             login.valor(QStringLiteral("SERVER NAME")));
    conexao.definirParametro(QStringLiteral("User_Name"), login.valor(QStringLiteral("USER NAME")));
    conexao.definirParametro(QStringLiteral("Password"), login.valor(QStringLiteral("PASSWORD")));
    const QString empresa = login.valor(QStringLiteral("DEFAULT COMPANY"));
    // An absent or empty company removes the parameter, so the connection holds no blank value and
    // none left from earlier.
    if (empresa.isEmpty())
        conexao.removerParametro(QStringLiteral("DEFAULT COMPANY"));
    else
        conexao.definirParametro(QStringLiteral("DEFAULT COMPANY"), empresa);
    conexao.abrir();
}

// Ends the exceptions here: Erro gives its own QString message, while the text of a standard
// exception is decoded from the local 8-bit encoding.
int comandoR213Papel(const QStringList& argumentos) {
    try {
        return executar(argumentos);
    } catch (const Erro& erro) {
        avisar(erro.mensagem());
    } catch (const std::exception& erro) {
        avisar(QString::fromLocal8Bit(erro.what()));
    }
    return 1;
}

int comandoR213Completo(const QStringList& argumentos) {
    return pedePapel(argumentos) ? comandoR213Papel(argumentos) : comandoR213(argumentos);
}

} // namespace pe::ferramenta
