#pragma once
// Small lookups on the session connection of Global_Library.

#include <QDateTime>
#include <QImage>

#include <optional>

namespace pe {

class Conexao;

// Logo of the session's current company; nothing on any failure.
std::optional<QImage> GetLogoEmpresa() noexcept;
// Decodes a LOGOTIPO content (bitmap file, optionally behind the 8-byte prefix); nothing when it
// is no usable bitmap, and then `problema` (when given) says why in a few words.
std::optional<QImage> lerLogotipo(const QByteArray& conteudo, QString* problema = nullptr) noexcept;
// The logo of a company, read on `conexao`: nothing when the company has none stored. One that
// cannot be used throws pe::Erro naming the company and the reason; a database error propagates.
std::optional<QImage> logoDaEmpresa(Conexao& conexao, double codigoEmpresa);
int GetEmpresaAtual();
// Server clock (its own wall clock) as days since 30 December 1899, the fraction being the time
// of day.
double GetDataHoraServidor();
// The same clock as an instant, in UTC: what a workstation in another time zone compares its
// own clock with.
QDateTime GetInstanteServidor();
double paraDiasDelphi(const QDateTime& momento);
QDateTime deDiasDelphi(double dias);

} // namespace pe
