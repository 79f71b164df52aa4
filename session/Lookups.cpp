#include "session/Lookups.h"

#include "base/Erros.h"
#include "session/CodigoEmpresa.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <climits>
#include <cmath>

namespace pe {

namespace {

const QString prefixoSql = QStringLiteral("/session");

Conexao& sessao() {
    TGlobal_Library* global = Global_Library();
    if (!global)
        throw Erro(QStringLiteral("O módulo de dados da sessão não existe."));
    return global->DBXConnection();
}

// The 8-byte prefix some ERP versions put before the bitmap file: count 1, type 0x0100 and the
// length of the rest.
bool temPrefixo(const QByteArray& c) {
    if (c.size() <= 7)
        return false;
    const auto* b = reinterpret_cast<const uchar*>(c.constData());
    return qFromLittleEndian<quint16>(b) == 1 && qFromLittleEndian<quint16>(b + 2) == 0x0100 &&
           qFromLittleEndian<qint32>(b + 4) == c.size() - 8;
}

} // namespace

// Width and height as a bitmap file's header states them (an OS/2 header holds 16-bit ones, a
// Windows one 32-bit ones, negative for rows stored top down); empty when there is no header.
QSize tamanhoDeclarado(const QByteArray& bitmap) {
    constexpr int inicioCabecalho = 14;
    if (bitmap.size() < inicioCabecalho + 12)
        return {};
    const auto* b = reinterpret_cast<const uchar*>(bitmap.constData()) + inicioCabecalho;
    const quint32 tamanhoCabecalho = qFromLittleEndian<quint32>(b);
    if (tamanhoCabecalho == 12)
        return {qFromLittleEndian<quint16>(b + 4), qFromLittleEndian<quint16>(b + 6)};
    if (tamanhoCabecalho < 40)
        return {};
    // In 64 bits: the magnitude of the smallest 32-bit number does not fit in 32.
    const auto lado = [](qint32 valor) {
        return static_cast<int>(qMin<qint64>(qAbs(static_cast<qint64>(valor)), INT_MAX));
    };
    return {lado(qFromLittleEndian<qint32>(b + 4)), lado(qFromLittleEndian<qint32>(b + 8))};
}

// A logo fills a box of 29 by 19 mm: this is far beyond any sharp print of it, and far below
// what would let a damaged or hostile bitmap claim hundreds of megabytes while decoding.
constexpr int kLadoMaximoLogo = 4096;

std::optional<QImage> lerLogotipo(const QByteArray& conteudo, QString* problema) noexcept {
    const auto recusar = [problema](const QString& motivo) -> std::optional<QImage> {
        if (problema)
            *problema = motivo;
        return std::nullopt;
    };
    try {
        QByteArray bitmap = temPrefixo(conteudo) ? conteudo.mid(8) : conteudo;
        if (!bitmap.startsWith("BM"))
            return recusar(QStringLiteral("não é um bitmap (BMP)"));
        // The size the header claims, read before a single pixel is allocated (and before Qt's
        // reader, which says nothing of a size it finds absurd).
        const QSize tamanho = tamanhoDeclarado(bitmap);
        if (tamanho.width() > kLadoMaximoLogo || tamanho.height() > kLadoMaximoLogo)
            return recusar(QStringLiteral("imagem de %1 x %2 pixels, maior que o limite de %3 x %3")
                               .arg(tamanho.width())
                               .arg(tamanho.height())
                               .arg(kLadoMaximoLogo));
        QBuffer dispositivo(&bitmap);
        dispositivo.open(QIODevice::ReadOnly);
        QImageReader leitor(&dispositivo, "BMP");
        if (!leitor.size().isValid())
            return recusar(QStringLiteral("bitmap danificado"));
        QImage imagem;
        if (!leitor.read(&imagem) || imagem.isNull())
            return recusar(QStringLiteral("bitmap danificado"));
        return imagem;
    } catch (...) {
        return recusar(QStringLiteral("bitmap danificado"));
    }
}

std::optional<QImage> logoDaEmpresa(Conexao& conexao, double codigoEmpresa) {
    Consulta q = Consulta::doRecurso(conexao, prefixoSql, QStringLiteral("LogoEmpresa"));
    q.definirNumero(QStringLiteral("codigo_empresa"), codigoEmpresa);
    q.executar();
    if (!q.proxima())
        return std::nullopt;
    const QVariant logotipo = q.valor(QStringLiteral("LOGOTIPO"));
    if (logotipo.isNull() || logotipo.toByteArray().isEmpty())
        return std::nullopt;
    QString problema;
    std::optional<QImage> logo = lerLogotipo(logotipo.toByteArray(), &problema);
    if (!logo)
        throw Erro(QStringLiteral("logotipo da empresa %1 não usado: %2")
                       .arg(QString::number(codigoEmpresa, 'f', 0), problema));
    return logo;
}

std::optional<QImage> GetLogoEmpresa() noexcept {
    try {
        Consulta q = Consulta::doRecurso(sessao(), prefixoSql, QStringLiteral("GetLogoEmpresa"));
        q.executar();
        if (!q.proxima())
            return std::nullopt;
        const QVariant logotipo = q.valor(QStringLiteral("LOGOTIPO"));
        if (logotipo.isNull())
            return std::nullopt;
        return lerLogotipo(logotipo.toByteArray());
    } catch (...) {
        return std::nullopt;
    }
}

int GetEmpresaAtual() {
    Consulta q = Consulta::doRecurso(sessao(), prefixoSql, QStringLiteral("GetEmpresaAtual"));
    q.executar();
    if (!q.proxima())
        return 0;
    const QVariant empresa = q.valor(QStringLiteral("EMPRESA"));
    // A fractional code reads as the nearest whole number, ties to even.
    return empresa.isNull() ? 0 : codigoEmpresaInteiro(empresa.toDouble());
}

namespace {

// The server's clock as written ("YYYY-MM-DD HH:MM:SS", "T" or a blank between), read with no
// time zone of this computer's: a wall clock in a local daylight-saving gap is still a real
// time on the server. The answer carries the date and time in a zone without gaps.
QDateTime lerRelogio(const QVariant& valor) {
    const QString texto = valor.toString();
    const QDate data = QDate::fromString(texto.left(10), Qt::ISODate);
    const QTime hora = QTime::fromString(texto.mid(11), Qt::ISODate);
    const bool separador = texto.size() == 19 && (texto[10] == u'T' || texto[10] == u' ');
    if (!separador || !data.isValid() || !hora.isValid())
        throw ErroBanco(QStringLiteral("Data e hora do servidor inválidas: \"%1\"").arg(texto));
    return QDateTime(data, hora, Qt::UTC);
}

QDateTime relogioServidor(const char* coluna) {
    Consulta q = Consulta::doRecurso(sessao(), prefixoSql, QStringLiteral("GetDataHoraServidor"));
    q.executar();
    if (!q.proxima())
        throw ErroBanco(QStringLiteral("O servidor não informou a data e a hora."));
    return lerRelogio(q.valor(QLatin1String(coluna)));
}

} // namespace

double GetDataHoraServidor() {
    return paraDiasDelphi(relogioServidor("Data"));
}

QDateTime GetInstanteServidor() {
    return relogioServidor("Utc");
}

double paraDiasDelphi(const QDateTime& momento) {
    const QDate base(1899, 12, 30);
    const double dias = static_cast<double>(base.daysTo(momento.date()));
    const double fracao = momento.time().msecsSinceStartOfDay() / 86400000.0;
    return dias >= 0 ? dias + fracao : dias - fracao;
}

QDateTime deDiasDelphi(double dias) {
    const QDate base(1899, 12, 30);
    const double inteiro = std::trunc(dias);
    const double fracao = std::fabs(dias - inteiro);
    const qint64 ms = static_cast<qint64>(std::llround(fracao * 86400000.0));
    return QDateTime(base.addDays(static_cast<qint64>(inteiro)),
                     QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

} // namespace pe
