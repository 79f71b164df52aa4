#pragma once
// Text shown to people never carries a password. A password is masked where it stands as a
// value: the user information of an address (scheme://user:PASSWORD@host), a NAME=VALUE echo
// and a quoted echo of the known password. The words of a message are never touched, even
// when a password happens to spell one of them.

#include <QString>

namespace pe {

// `texto` with every password standing as a value replaced by "****"; `senha`, when given, is
// also masked where a message echoes it whole after "=" or between quotes.
QString ocultarSenhas(const QString& texto, const QString& senha = {});

} // namespace pe
