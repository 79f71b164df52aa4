#pragma once
// The user's folders as the XDG base directory rules name them: a variable counts only when it
// holds an absolute path (a relative one would make the settings depend on the current folder),
// and the home folder comes from the password database when HOME is unset or relative.

#include <QString>

namespace pe::xdg {

// $HOME when absolute; otherwise the user's home folder from the password database.
QString pastaPessoal();

// $variavel when it holds an absolute path; otherwise `padrao` inside pastaPessoal()
// (".config", ".local/state").
QString pastaBase(const char* variavel, const QString& padrao);

// Before an application object: Qt wants XDG_RUNTIME_DIR to name a private folder of the user's
// and says so on standard error otherwise. When it does not (unset, relative, someone else's,
// open to others), it is pointed at one that does: $TMPDIR/runtime-UID when that is a private
// folder of ours, else a private folder in the user's cache, reused by every run and never
// reached through a link; only when neither can be made, a fresh one removed at exit. Silent.
void prepararPastaExecucao();

} // namespace pe::xdg
