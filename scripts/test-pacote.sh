#!/usr/bin/env bash
# The Debian packages as a plant's administrator gets them: built by CPack from a build folder,
# checked by lintian, unpacked into a scratch root, and used from outside the source tree: the
# installed preembarque creates the demo database and prints the demo shipment, and the C host
# test loads the installed module. Nothing is installed into the machine.
# Usage: scripts/test-pacote.sh BUILD_DIR   (a configured and built build folder)
set -euo pipefail
build=$(cd "${1:?uso: scripts/test-pacote.sh PASTA_BUILD}" && pwd)

falha() {
    echo "pacote: $*" >&2
    exit 1
}

cmake --build "$build" --target package >/dev/null
versao=$(sed -n 's/^#define PE_VERSAO "\(.*\)"$/\1/p' "$build/gerado/Versao.h")
arquitetura=$(dpkg --print-architecture)
principal="$build/preembarque_${versao}_${arquitetura}.deb"
ferramentas="$build/preembarque-tools_${versao}_${arquitetura}.deb"
[ -f "$principal" ] && [ -f "$ferramentas" ] || falha "faltam os pacotes em $build"

# No errors; the warnings kept are explained in the README.
lintian --fail-on error --tag-display-limit 0 "$principal" "$ferramentas"

# Dependencies computed from the binaries, plus what is loaded by name.
dependencias=$(dpkg-deb -f "$principal" Depends)
for d in libqt6core6 libqt6sql6 libsqlite3-0 libsodium23 qt6-qpa-plugins libqt6sql6-sqlite \
    fonts-liberation; do
    grep -q "\b$d\b" <<<"$dependencias" || falha "preembarque não depende de $d: $dependencias"
done
grep -qF "preembarque (= $versao)" <<<"$(dpkg-deb -f "$ferramentas" Depends)" ||
    falha "preembarque-tools não depende de preembarque (= $versao)"

# Files only under /usr, no maintainer scripts (nothing written at install time), no settings.
for deb in "$principal" "$ferramentas"; do
    fora=$(dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -v '^\./$' || true)
    [ -z "$fora" ] || falha "$(basename "$deb") instala fora de /usr: $fora"
    scripts=$(dpkg-deb -I "$deb" | grep -E '^\s+[0-9]+ bytes.*(pre|post)(inst|rm)' || true)
    [ -z "$scripts" ] || falha "$(basename "$deb") tem scripts de instalação: $scripts"
    ! grep -qE '\.ini$' <<<"$(dpkg-deb -c "$deb")" || falha "$(basename "$deb") traz um arquivo .ini"
done

trabalho=$(mktemp -d /tmp/preembarque-pacote.XXXXXX)
trap 'rm -rf "$trabalho"' EXIT
mkdir -p "$trabalho/raiz" "$trabalho/home" "$trabalho/pasta"
dpkg-deb -x "$principal" "$trabalho/raiz"
dpkg-deb -x "$ferramentas" "$trabalho/raiz"
usr="$trabalho/raiz/usr"
modulo=$(find "$usr/lib" -name libpreembarque.so)
[ "$modulo" = "$usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/preembarque/libpreembarque.so" ] ||
    falha "módulo fora da pasta multiarch: $modulo"

# The settings file as the README tells the administrator to write it, from the example.
exemplos="$usr/share/doc/preembarque/examples"
config="$trabalho/preembarque.ini"
sed -e "s/^senha=TROQUE_PELA_SENHA_DO_PAPEL$/senha=PapelDoPacote42/" \
    -e "s/^senha=troque_pela_senha_offline$/senha=offline42/" \
    "$exemplos/preembarque.ini.example" >"$config"
chmod 600 "$config"
[ -f "$exemplos/demo.login" ] || falha "falta o exemplo demo.login"

# From outside the source tree, with an empty home that must stay empty.
cd "$trabalho/pasta"
mkdir -m 700 "$trabalho/runtime"
export HOME="$trabalho/home" PREEMBARQUE_CONFIG="$config" LC_ALL=C.UTF-8 \
    XDG_RUNTIME_DIR="$trabalho/runtime"
unset PREEMBARQUE_ROLE_PASSWORD PREEMBARQUE_OFFLINE_PASSWORD XDG_CONFIG_HOME XDG_STATE_HOME
[ "$("$usr/bin/preembarque" --version)" = "preembarque $versao" ] || falha "--version"
"$usr/bin/preembarque" demo --out r213.pdf >saida.txt 2>erro.txt || falha "demo: $(cat erro.txt)"
[ "$(cat saida.txt)" = "r213.pdf" ] && [ ! -s erro.txt ] || falha "demo escreveu: $(cat saida.txt erro.txt)"
grep -q "RELATÓRIO DE PRÉ EMBARQUE" <<<"$(pdftotext r213.pdf -)" || falha "o PDF não tem o R213"
info=$(pdfinfo r213.pdf)
grep -q "^Title: *Relatório Controle Pré Embarque$" <<<"$info" || falha "título do PDF: $info"
grep -q "^Creator: .*preembarque $versao$" <<<"$info" || falha "criador do PDF: $info"
[ -z "$(ls -A "$HOME")" ] || falha "escreveu na pasta pessoal: $(ls -A "$HOME")"

# The installed manual page.
pagina=$(MANWIDTH=100 man --warnings -l "$usr/share/man/man1/preembarque.1.gz" 2>avisos.txt)
grep -q "CÓDIGO DE SAÍDA" <<<"$pagina" || falha "página de manual"
[ ! -s avisos.txt ] || falha "avisos do man: $(cat avisos.txt)"

# The C host test on the installed module, with the demo login, no display.
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
    "$build/tests/module/hospedeiro_c" "$modulo" "$trabalho/pasta/demo/login.txt" >hospedeiro.txt 2>&1 ||
    falha "hospedeiro C com o módulo instalado: $(cat hospedeiro.txt)"

# erp-host, from the tools package.
[ "$(QT_QPA_PLATFORM=offscreen "$usr/bin/erp-host" --version)" = "erp-host $versao" ] ||
    falha "erp-host --version"
[ -z "$(ls -A "$HOME")" ] || falha "escreveu na pasta pessoal: $(ls -A "$HOME")"
echo "pacote: $(basename "$principal") e $(basename "$ferramentas") conferidos"
