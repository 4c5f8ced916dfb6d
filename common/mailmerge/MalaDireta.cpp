/*
 * Expands nested markers in a text by repeated search and replacement. SubstituirMarcadores takes
 * the first marker from LocalizarMarcador, gets its value from AvaliarMarcador, splices it in and
 * scans the whole text again. AvaliarMarcador branches on the group word, and the functions pass
 * their arguments back to SubstituirMarcadores, so evaluation is recursive. The calls share the
 * data set's current record, which PARACADAREGISTRO moves to the end. Slicing is done on UTF-32
 * copies, so positions count characters and not bytes.
 */
#include "common/mailmerge/MalaDireta.h"

#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/db/DB.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/ui/Mask.h"

namespace quarv {

namespace {

using U = std::u32string;

// One element per decoded character, so an index is a character position: in "ação <<" the marker
// starts at character 6 but at byte 8.
U larga(const std::string& s) {
    U r;
    for (size_t i = 0; i < s.size();) {
        size_t n = 1;
        r.push_back(rtl::utf8::Decode(s, i, n));
        i += n;
    }
    return r;
}

std::string estreita(const U& s) {
    std::string r;
    for (char32_t c : s) rtl::utf8::Append(r, c);
    return r;
}

// E[a..b] of the expression, counted from 1, both ends included.
std::string trecho(const U& e, int a, int b) {
    // The clamping lets callers pass p - 1 with p = 0 when there is no ";": b is then -1 and the
    // result is empty.
    if (a < 1) a = 1;
    if (b > static_cast<int>(e.size())) b = static_cast<int>(e.size());
    if (b < a) return {};
    return estreita(e.substr(static_cast<size_t>(a - 1), static_cast<size_t>(b - a + 1)));
}

// Position (from 1) of the first (or last) ";" of the expression; 0 without one.
int pontoVirgula(const U& e, bool ultimo = false) {
    const size_t p = ultimo ? e.rfind(U';') : e.find(U';');
    return p == U::npos ? 0 : static_cast<int>(p) + 1;
}

bool comeca(const U& e, const char* nome) { return estreita(e).rfind(nome, 0) == 0; }

// The number read from a value: its digits and its decimal separator only.
double numeroLido(const std::string& valor) { return rtl::StrToFloat(ManterCaracteres(valor, "0123456789,")); }

std::string dataExtenso(const U& e, db::TDataSet* ds) {
    // The name takes 12 characters and "(" the 13th, so "DATA_EXTENSO(05/03/2024)" gives
    // characters 14 to 23. The bare name keeps DiaLojaPadrao(); empty parentheses pass "" to
    // StrToDate, which raises.
    rtl::TDateTime d = DiaLojaPadrao();
    // not typed: a letter template's field, its markers filled from the data
    if (e.size() > 12) d = rtl::StrToDate(SubstituirMarcadores(trecho(e, 14, static_cast<int>(e.size()) - 1), ds));
    return rtl::FormatDateTime("dd' de 'mmmm' de 'yyyy", d);
}

// Each argument starts at the name's length + 2 and ends at l - 1, before the ")". The names are
// tested as prefixes, so SEMAIORZERO and SEIGUALZERO must stay ahead of SE. An unknown name gives
// an empty text.
std::string funcao(const U& e, db::TDataSet* ds) {
    const int l = static_cast<int>(e.size());
    // Found before nested markers are replaced, so a ";" inside a field's value cannot shift the
    // split.
    const int p = pontoVirgula(e);
    auto valor = [ds](const std::string& m) { return SubstituirMarcadores(m, ds); };
    if (comeca(e, "EXTENSO")) return ValorPorExtenso(numeroLido(valor(trecho(e, 9, l - 1))));
    if (comeca(e, "DATA_EXTENSO")) return dataExtenso(e, ds);
    // For "SEMAIORZERO(5;sim)" p is 14 and l is 18: the number is character 13, the text 15 to 17.
    // The text is returned unexpanded; the caller's next pass replaces its markers.
    if (comeca(e, "SEMAIORZERO"))
        return rtl::StrToFloat(valor(trecho(e, 13, p - 1))) > 0 ? trecho(e, p + 1, l - 1) : std::string();
    if (comeca(e, "SEIGUALZERO"))
        return rtl::StrToFloat(valor(trecho(e, 13, p - 1))) == 0 ? trecho(e, p + 1, l - 1) : std::string();
    if (comeca(e, "SE")) return !valor(trecho(e, 4, p - 1)).empty() ? trecho(e, p + 1, l - 1) : std::string();
    if (comeca(e, "PARACADAREGISTRO")) {
        if (!ds) return {};
        const std::string corpo = trecho(e, 18, l - 1);
        std::string r;
        // Starts at the current record without rewinding and leaves the data set at its end.
        for (; !ds->Eof(); ds->Next()) r += SubstituirMarcadores(corpo, ds);
        return r;
    }
    if (comeca(e, "SOMA"))
        return rtl::FormatFloat(",0.00", numeroLido(valor(trecho(e, 6, p - 1))) + numeroLido(valor(trecho(e, p + 1, l - 1))));
    if (comeca(e, "SUBTRACAO"))
        return rtl::FormatFloat(",0.00",
                                numeroLido(valor(trecho(e, 11, p - 1))) - numeroLido(valor(trecho(e, p + 1, l - 1))));
    if (comeca(e, "MONEY")) return rtl::FormatFloat(",0.00", rtl::StrToFloat(valor(trecho(e, 7, l - 1))));
    if (comeca(e, "FORMATFLOAT"))
        return rtl::FormatFloat(trecho(e, 14, p - 2), numeroLido(valor(trecho(e, p + 1, l - 1))));
    if (comeca(e, "FORMATMASKTEXT")) {
        // The last ";" is used because a mask may hold its own, as in '99.999-999;0'. Starting at
        // 17 and ending at q - 2 drops the quotes.
        const int q = pontoVirgula(e, true);
        return ui::FormatMaskText(trecho(e, 17, q - 2), valor(trecho(e, q + 1, l - 1)));
    }
    if (rtl::StartsText("STRTAMFIXO", estreita(e))) {
        const U corpo = larga(valor(trecho(e, 12, p - 1)));
        const int n = rtl::StrToInt(rtl::Trim(trecho(e, p + 1, l - 1)));
        U r = corpo.substr(0, static_cast<size_t>(std::max(n, 0)));
        if (static_cast<int>(r.size()) < n) r.append(static_cast<size_t>(n) - r.size(), U' ');
        return estreita(r);
    }
    return {};
}

std::string personalizacao(const std::string& e) {
    const size_t seta = e.find("->");
    if (seta == std::string::npos) return {};
    std::string nome = rtl::ExtractFileName(os::ProgramFileName());
    nome = nome.substr(0, nome.find('.')) + ".INI";
    // Beside the program (the folder that QUARV_PROGRAM_DIR names).
    rtl::TIniFile ini(rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program)) + nome);
    return ini.ReadString(e.substr(0, seta), estreita(larga(e.substr(seta + 2)).substr(0, 255)), "");
}

}  // namespace

void LocalizarMarcador(const std::string& Texto, int& Inicio, int& Fim, std::string& Marcador) {
    Inicio = 0;
    Fim = -1;
    Marcador.clear();
    const U t = larga(Texto);
    const size_t p = t.find(U"<<");
    if (p == U::npos) return;
    // The opening "<<" plus these 255 characters give the limit of 257.
    U resto = t.substr(p + 2, 255);
    U m = U"<<";
    int abertos = 1, fechados = 0;
    while (abertos != fechados) {
        // Takes whichever delimiter comes next and moves the text up to it from resto to m, so m
        // is always the part read so far. The loop ends when the outermost marker closes.
        const size_t a = resto.find(U"<<"), f = resto.find(U">>");
        if (a != U::npos && (f == U::npos || a < f)) {
            m += resto.substr(0, a + 2);
            resto.erase(0, a + 2);
            ++abertos;
        } else if (f != U::npos) {
            m += resto.substr(0, f + 2);
            resto.erase(0, f + 2);
            ++fechados;
        } else {
            return;
        }
    }
    Marcador = estreita(m);
    Inicio = static_cast<int>(p) + 1;
    Fim = Inicio + static_cast<int>(m.size()) - 1;
}

std::string AvaliarMarcador(const std::string& Marcador, db::TDataSet* DataSet) {
    U interno = larga(Marcador);
    interno = interno.size() >= 4 ? interno.substr(2, interno.size() - 4) : U();
    const size_t dois = interno.find(U':');
    const std::string grupo = estreita(interno.substr(0, dois));
    const U e = dois == U::npos ? U() : interno.substr(dois + 1);
    if (grupo == "Funcoes" || grupo == "Funções") return funcao(e, DataSet);
    if (grupo == "Sistema") {
        // Must precede DATA, which is a prefix of it.
        if (comeca(e, "DATA_EXTENSO")) return dataExtenso(e, DataSet);
        if (comeca(e, "DATA")) return rtl::FormatDateTime("dd/mm/yyyy", DiaLojaPadrao());
        return {};
    }
    if (grupo == "Personalizacao") return personalizacao(estreita(e));
    if (!DataSet) return {};
    db::TField* f = DataSet->FieldByName(estreita(e));
    if (f->DataType() == db::TFieldType::ftFloat) return rtl::FormatFloat("###,###,##0.00##", f->AsFloat());
    return f->AsString();
}

std::string SubstituirMarcadores(const std::string& Texto, db::TDataSet* DataSet) {
    std::string texto = Texto;
    while (texto.find("<<") != std::string::npos) {
        int inicio = 0, fim = -1;
        std::string marcador;
        LocalizarMarcador(texto, inicio, fim, marcador);
        if (marcador.empty()) break;
        const std::string valor = AvaliarMarcador(marcador, DataSet);
        const U t = larga(texto);
        // For "ab<<Q:N>>c" inicio is 3 and fim 9: two characters are kept before the value, and
        // the rest resumes at index 9, the "c".
        texto = estreita(t.substr(0, static_cast<size_t>(inicio - 1))) + valor + estreita(t.substr(static_cast<size_t>(fim)));
    }
    return texto;
}

}  // namespace quarv
