#include "session/Lookups.h"

#include "base/Erros.h"
#include "session/CodigoEmpresa.h"
#include "session/Consulta.h"
#include "session/Global_Library.h"

#include <QBuffer>
#include <QtEndian>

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

std::optional<QImage> lerLogotipo(const QByteArray& conteudo) noexcept {
    try {
        const QByteArray bitmap = temPrefixo(conteudo) ? conteudo.mid(8) : conteudo;
        if (!bitmap.startsWith("BM"))
            return std::nullopt;
        QImage imagem;
        if (!imagem.loadFromData(bitmap, "BMP") || imagem.isNull())
            return std::nullopt;
        return imagem;
    } catch (...) {
        return std::nullopt;
    }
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
