/*
 * Reads the XML of service notes into the TNFSe handed to the constructor. AbrirDocumento
 * normalises the text in Arquivo, loads the service table and returns the parsed document, from
 * which the static helpers take texts, integers, amounts and dates. The amount, integer and named
 * date helpers throw ENFSeLeitura on a text they cannot read, so a bad value does not pass as
 * zero. Items written inside the description text are added to the note and described from the
 * table. Table and clock reach the readers through thread-local scopes, and flags are written to
 * the provider's shared ConfigGeral.
 */
#include "fiscal/nfse/REZoNFSeXLerXml.h"

#include <cctype>
#include <cmath>
#include <mutex>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/json/Json.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

// One named entity: the name without its "&" and ";", and the code point it stands for.
struct TEntidade {
    std::string_view Nome;
    char32_t Codigo;
};
// Names are matched with their case, since "aacute" and "Aacute" are different letters. A name not
// listed here stays in the text as it was written.
constexpr TEntidade Entidades[] = {
    {"lt", '<'},        {"gt", '>'},        {"amp", '&'},       {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},     {"aacute", 0xE1},   {"eacute", 0xE9},   {"iacute", 0xED},   {"oacute", 0xF3},
    {"uacute", 0xFA},   {"Aacute", 0xC1},   {"Eacute", 0xC9},   {"Iacute", 0xCD},   {"Oacute", 0xD3},
    {"Uacute", 0xDA},   {"agrave", 0xE0},   {"Agrave", 0xC0},   {"acirc", 0xE2},    {"ecirc", 0xEA},
    {"icirc", 0xEE},    {"ocirc", 0xF4},    {"ucirc", 0xFB},    {"Acirc", 0xC2},    {"Ecirc", 0xCA},
    {"Icirc", 0xCE},    {"Ocirc", 0xD4},    {"Ucirc", 0xDB},    {"atilde", 0xE3},   {"otilde", 0xF5},
    {"Atilde", 0xC3},   {"Otilde", 0xD5},   {"ccedil", 0xE7},   {"Ccedil", 0xC7},   {"uuml", 0xFC},
    {"Uuml", 0xDC},     {"ordm", 0xBA},     {"ordf", 0xAA},     {"deg", 0xB0},      {"copy", 0xA9},
    {"reg", 0xAE}};

std::string Aparado(std::string_view s) { return rtl::Trim(s); }

// Reads exactly n digits at i, with no sign or blank allowed. On success i moves past them:
// "2024-05" with n = 4 gives 2024 and leaves i on the dash. On failure i stays put, but v may
// already hold part of the number.
bool LerInt(std::string_view s, size_t& i, size_t n, int& v) {
    if (i + n > s.size()) return false;
    v = 0;
    for (size_t k = 0; k < n; ++k) {
        const char c = s[i + k];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    i += n;
    return true;
}

}  // namespace

// Decodes in a single pass, so what a decoded entity yields is not decoded again: "&amp;lt;"
// becomes "&lt;" and not "<". What cannot be recognised is copied unchanged.
std::string DecodificarEntidades(std::string_view texto) {
    std::string r;
    r.reserve(texto.size());
    for (size_t i = 0; i < texto.size(); ++i) {
        // The run up to the next "&" as it stands.
        const size_t e = texto.find('&', i);
        r.append(texto.substr(i, e == std::string_view::npos ? std::string_view::npos : e - i));
        if (e == std::string_view::npos) break;
        i = e;
        const char c = '&';
        const size_t fim = texto.find(';', i + 1);
        // A name may have eleven characters at most. The limit keeps a bare "&" in running text
        // from pairing with a ";" much further on. Here the "&" alone is copied, and the next turn
        // copies what follows it.
        if (fim == std::string_view::npos || fim - i > 12) {
            r += c;
            continue;
        }
        const std::string_view nome = texto.substr(i + 1, fim - i - 1);
        char32_t cp = 0;
        // Numeric references come in decimal or hexadecimal: "&#233;" and "&#xE9;" both give 233.
        if (nome.size() > 1 && nome[0] == '#') {
            const bool hexa = nome[1] == 'x' || nome[1] == 'X';
            const std::string_view digitos = nome.substr(hexa ? 2 : 1);
            bool ok = !digitos.empty();
            uint32_t v = 0;
            for (char d : digitos) {
                int x = -1;
                if (d >= '0' && d <= '9') x = d - '0';
                else if (hexa && d >= 'a' && d <= 'f') x = d - 'a' + 10;
                else if (hexa && d >= 'A' && d <= 'F') x = d - 'A' + 10;
                // The range is tested before v is multiplied. With v at 0x10FFFF or less, sixteen
                // times v plus a digit still fits 32 bits, so a long run of digits cannot wrap
                // round into a valid code.
                if (x < 0 || v > 0x10FFFF) {
                    ok = false;
                    break;
                }
                v = v * (hexa ? 16 : 10) + static_cast<uint32_t>(x);
            }
            if (ok && v > 0 && v <= 0x10FFFF) cp = v;
        } else {
            for (const auto& e : Entidades)
                if (e.Nome == nome) cp = e.Codigo;
        }
        // Zero stands for "not recognised", which also covers "&#0;" and codes past the Unicode
        // range.
        if (cp == 0) {
            r += c;
            continue;
        }
        r += rtl::Utf8Char(cp);
        // Leaves i on the ";", and the loop's own increment steps past it.
        i = fim;
    }
    return r;
}

// Keeps the addresses of both arguments and owns neither, so the provider and the note must
// outlive the reader.
TNFSeRClass::TNFSeRClass(IREZoNFSeXProvider& provedor, TNFSe& nfse) : FNFSe(&nfse), FProvedor(&provedor) {}

// The base has no layout of its own. A derived reader must override this, and the message names
// the class that did not.
bool TNFSeRClass::LerXml() { throw EREZoDFeException(NomeClasse() + ".LerXml, não implementado"); }

// Besides taking the line separator, this writes ImprimirLocalPrestServ into the provider's
// configuration, where other users of that provider see it. It is true unless the parameter
// "NaoImprimirLocalPrestServ" is present.
void TNFSeRClass::Configuracao() {
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    FProvedor->ConfigGeral().ImprimirLocalPrestServ =
        !FProvedor->ConfigGeral().Params.TemParametro("NaoImprimirLocalPrestServ");
}

// Recognises a note by searching the raw text, without parsing it, so it also answers for text
// that is not well-formed XML.
bool TNFSeRClass::EhNFSe(std::string_view texto) {
    // An end tag "InfNfse" in any case, after any of the usual prefixes.
    static constexpr std::string_view Prefixos[] = {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:", "tc:", "ii:", "p1:", "nfse:", "m:"};
    // The ">" is part of the name, so a longer tag that merely begins with "InfNfse" does not
    // match.
    constexpr std::string_view Nome = "infnfse>";
    // Quick filter on the first letter after "/". It has to cover the first letter of the name and
    // of every entry in Prefixos, so a new prefix with another initial must be added here too.
    auto inicio = [](char c) {
        switch (c) {
            case 'i': case 'I': case 'n': case 'N': case 't': case 'T': case 'p': case 'P': case 'm': case 'M': return true;
            default: return false;
        }
    };
    for (size_t p = texto.find('/'); p != std::string_view::npos; p = texto.find('/', p + 1)) {
        // Only the name or one of the prefixes can follow.
        if (p + 1 >= texto.size() || !inicio(texto[p + 1])) continue;
        std::string_view resto = texto.substr(p + 1);
        // Repeats while something was removed, because removing one prefix may uncover another
        // that stands earlier in the list.
        for (bool tirou = true; tirou;) {
            tirou = false;
            for (std::string_view x : Prefixos)
                if (resto.substr(0, x.size()) == x) {
                    resto.remove_prefix(x.size());
                    tirou = true;
                }
        }
        // Guards the indexing below when the text ends shortly after the "/".
        if (resto.size() < Nome.size()) continue;
        bool igual = true;
        for (size_t i = 0; i < Nome.size() && igual; ++i)
            igual = static_cast<char>(std::tolower(static_cast<unsigned char>(resto[i]))) == Nome[i];
        if (igual) return true;
    }
    return false;
}

std::string TNFSeRClass::NormatizarXml(std::string_view texto) {
    // Without an entity there is nothing to decode or escape again.
    if (texto.find('&') == std::string_view::npos) return std::string(texto);
    // Decodes the entities and then escapes the ampersands that are left: "R&eacute;u &amp; Cia"
    // becomes "Réu &amp; Cia", which needs no HTML entity to parse.
    std::string r = rtl::StringReplace(DecodificarEntidades(texto), "&", "&amp;", rtl::rfReplaceAll);
    // Texts that carry markup characters as entities ("a &lt; b") would stop
    // being XML once decoded: those are read as they came.
    if (r == texto || r.find('<') == std::string::npos) return r;
    // The decoded text is preferred when it parses. Markup that came escaped inside an element,
    // such as "&lt;a/&gt;", thereby turns into real elements.
    try {
        xml::TXmlDocument::Parse(r);
        return r;
    } catch (const rtl::Exception&) {
    }
    try {
        xml::TXmlDocument::Parse(texto);
        return std::string(texto);
    } catch (const rtl::Exception&) {
    }
    // Neither form parses. The decoded text is returned without an error, and AbrirDocumento's own
    // Parse is left to raise it.
    return r;
}

namespace {

// The table parsed from a text: the built-in one once for the process, any
// other the last one parsed, so that the readers made for a list of notes
// parse it once.
std::shared_ptr<const TIniCidades> TabelaServicos(std::string_view texto) {
    // These statics are shared by all threads, hence the lock below. Callers get a shared pointer
    // to a const table, so one still in use survives when ultima is replaced.
    static std::mutex m;
    static std::shared_ptr<const TIniCidades> embutida, ultima;
    static std::string ultimoTexto;
    auto carregar = [&] {
        auto t = std::make_shared<TIniCidades>();
        t->Carregar(texto);
        return t;
    };
    std::lock_guard<std::mutex> trava(m);
    // The built-in text is recognised by address and length, which avoids comparing its content.
    // An equal copy at another address is handled as any other text.
    if (texto.data() == TextoTabServicos().data() && texto.size() == TextoTabServicos().size()) {
        if (!embutida) embutida = carregar();
        return embutida;
    }
    if (!ultima || texto != ultimoTexto) {
        // The text is remembered after the load, so a load that throws leaves the previous table
        // and its text still matching.
        ultima = carregar();
        ultimoTexto = std::string(texto);
    }
    return ultima;
}

}  // namespace

// Opens what is in Arquivo. An empty text is refused before any table is loaded, and Arquivo
// itself is replaced by its normalised form, so afterwards the member holds the text that was
// parsed.
xml::TXmlDocument TNFSeRClass::AbrirDocumento() {
    SeparadorLinhas = FProvedor->ConfigGeral().SeparadorLinhas;
    if (Arquivo.empty()) throw EREZoDFeException("Arquivo xml não carregado.");
    CarregarTabServicos();
    Arquivo = NormatizarXml(Arquivo);
    xml::TXmlDocument d = xml::TXmlDocument::Parse(Arquivo);
    if (d.Root().IsNull()) throw EREZoDFeException("Arquivo xml vazio.");
    return d;
}

namespace {
// Innermost active scope of the current thread, or null. Being thread-local, a scope opened on one
// thread has no effect on readers running on another.
thread_local TEscopoTabServicos* EscopoAtual = nullptr;
thread_local TRelogioDaLeitura* RelogioAtual = nullptr;
}  // namespace

// Makes this clock the current one for the thread while it lives and remembers the one before.
// Nested clocks must end in reverse order on the same thread, or the destructor would restore the
// wrong one.
TRelogioDaLeitura::TRelogioDaLeitura(std::string uf, const TTimeZoneConf& fuso)
    : FUF(std::move(uf)), FFuso(fuso), FAnterior(RelogioAtual) {
    RelogioAtual = this;
}
TRelogioDaLeitura::~TRelogioDaLeitura() { RelogioAtual = FAnterior; }
const TRelogioDaLeitura* TRelogioDaLeitura::Atual() { return RelogioAtual; }
// Turns a UTC instant into local time for the state and time zone settings the clock was built
// with.
rtl::TDateTime TRelogioDaLeitura::NoRelogio(rtl::TDateTime utc) const { return DataHoraUTCNoFuso(utc, FUF, FFuso); }

// Same nesting as the clock. While it lives, the readers on this thread can share one loaded table
// and need not read the file again.
TEscopoTabServicos::TEscopoTabServicos() : FAnterior(EscopoAtual) { EscopoAtual = this; }
TEscopoTabServicos::~TEscopoTabServicos() { EscopoAtual = FAnterior; }
TEscopoTabServicos* TEscopoTabServicos::Atual() { return EscopoAtual; }

// Sources in order: the text in TabServicos, the table held by the current scope, the configured
// file, and last the built-in list. With somenteSeNecessario a table already held is kept as it
// is.
void TNFSeRClass::CarregarTabServicos(bool somenteSeNecessario) {
    if (somenteSeNecessario && FTabServicosIni) return;
    // A text placed in TabServicos wins over the configured file. It belongs to this reader alone,
    // so it is not stored in the scope.
    if (TabServicos.Count() > 0) {
        FTabServicosIni = TabelaServicos(TabServicos.Text());
        return;
    }
    TEscopoTabServicos* escopo = TEscopoTabServicos::Atual();
    const std::string nome = rtl::Trim(FProvedor->ConfigGeral().IniTabServicos);
    // The scope is matched by file name, not by content: a file that changes while the scope lives
    // is not read again.
    if (escopo && escopo->Tabela && escopo->Arquivo == nome) {
        FTabServicosIni = escopo->Tabela;
        return;
    }
    const std::string arquivo = LerTabServicosArquivo();
    // A missing file and an empty one look the same here, and both fall back to the built-in list.
    FTabServicosIni = arquivo.empty() ? TabelaServicos(TextoTabServicos()) : TabelaServicos(arquivo);
    // The fallback is stored too, so an absent file is not looked for again by the next reader in
    // the scope.
    if (escopo) {
        escopo->Arquivo = nome;
        escopo->Tabela = FTabServicosIni;
    }
}

// Puts the text into TabServicos, from where the next CarregarTabServicos takes it ahead of the
// other sources.
void TNFSeRClass::LerTabServicos() {
    std::string texto = LerTabServicosArquivo();
    if (texto.empty()) texto = LerTabServicosResource();
    TabServicos.SetText(texto);
}

std::string TNFSeRClass::LerTabServicosArquivo() {
    const std::string arquivo = rtl::Trim(FProvedor->ConfigGeral().IniTabServicos);
    // Having no name and having no file are not errors. An empty result tells the callers to use
    // the built-in text.
    if (arquivo.empty() || !rtl::FileExists(arquivo)) return {};
    return rtl::ReadFileBytes(arquivo);
}

std::string TNFSeRClass::LerTabServicosResource() { return std::string(TextoTabServicos()); }

// TabServicosExt decides where the description comes from. Either way the code is passed on as
// bare digits, so "01.07" and "0107" are the same service.
std::string TNFSeRClass::ObterDescricaoServico(std::string_view codigo) {
    const std::string digitos = rtl::SomenteNumeros(codigo);
    if (FProvedor->ConfigGeral().TabServicosExt) return ObterDescricaoServicoArquivo(digitos);
    return DescricaoTabServicos(digitos);
}

// Sections of the table are named by digits, as in [0107]. An unknown code gives an empty text.
std::string TNFSeRClass::DescricaoTabServicos(std::string_view codigo) {
    CarregarTabServicos();
    return FTabServicosIni->ReadString(rtl::SomenteNumeros(codigo), "Descricao", "");
}

// Brings a rate to a percentage. Below 1 it is taken as a fraction, so 0.05 gives 5; from 1 up it
// counts as a percentage already, so 1 stays 1.
double TNFSeRClass::NormatizarAliquota(double aliquota) { return aliquota < 1 ? aliquota * 100 : aliquota; }

// Brings a short municipality code to seven digits: the first two characters stay and the rest is
// padded to five. "35308" splits into "35" and "308" and gives "3500308". Seven characters or more
// pass unchanged.
std::string TNFSeRClass::NormatizarCodigoMunicipio(std::string_view codigo) {
    if (codigo.size() > 6) return std::string(codigo);
    const std::string inicio(codigo.substr(0, std::min<size_t>(2, codigo.size())));
    const std::string resto(codigo.size() > 2 ? codigo.substr(2, 5) : std::string_view());
    const int numero = rtl::StrToIntDef(resto, 0);
    std::string n = std::to_string(numero);
    if (n.size() < 5) n.insert(0, 5 - n.size(), '0');
    return inicio + n;
}

// Gives the "NN.NN" form. "107" is padded to "0107" and becomes "01.07". A number below 100 is
// taken as a group and gets item 01: 7 becomes 701, then "07.01". More than five characters pass
// unchanged.
std::string TNFSeRClass::NormatizarItemListaServico(std::string_view codigo) {
    if (codigo.size() > 5) return std::string(codigo);
    const std::string digitos = rtl::SomenteNumeros(codigo);
    int v = digitos.empty() ? 0 : rtl::StrToIntDef(digitos, 0);
    if (v < 100) v = v * 100 + 1;
    std::string t = std::to_string(v);
    if (t.size() < 4) t.insert(0, 4 - t.size(), '0');
    return t.substr(0, 2) + "." + t.substr(2, 2);
}

// Both results are cleared first, so without a city table the caller gets empty texts and not the
// values of an earlier call.
void TNFSeRClass::ObterNomeMunicipio(int codigo, std::string& uf, std::string& nome) const {
    uf.clear();
    nome.clear();
    if (!IniParams) return;
    const std::string secao = std::to_string(codigo);
    uf = IniParams->ReadString(secao, "UF", "");
    nome = IniParams->ReadString(secao, "Nome", "");
}

void TNFSeRClass::LerItensDiscriminacao(const std::string& texto) {
    TConfigGeral& g = FProvedor->ConfigGeral();
    // Cleared before the checks, so a description without items also resets what an earlier note
    // left in the shared configuration.
    g.ItensNaDiscriminacao = false;
    if (texto.find('[') == std::string::npos || texto.find(']') == std::string::npos ||
        texto.find('{') == std::string::npos || texto.find('}') == std::string::npos)
        return;
    g.ItensNaDiscriminacao = true;
    // A quote followed by a colon is the mark of a JSON key. Without one the text is read as
    // bracketed "[Name=value]" fields.
    if (texto.find("\":") != std::string::npos)
        LerItensJson(texto);
    else
        LerItensTabulados(texto);
}

namespace {
double Moeda4(double v) { return rtl::SimpleRoundTo(v, -4); }

// Fills in what the item did not bring, zero counting as absent. The order matters, since each
// step uses the one before: 2 units at 10 give a total of 20, the base becomes 20, and at 5
// percent the ISS is 1.
void Derivar(TItemServicoCollectionItem& i) {
    if (i.ValorTotal == 0) i.ValorTotal = i.ValorUnitario * i.Quantidade;
    if (i.BaseCalculo == 0) i.BaseCalculo = i.ValorTotal;
    i.ValorBCINSS = i.BaseCalculo;
    if (i.ValorISS == 0) i.ValorISS = i.BaseCalculo * i.Aliquota / 100;
}
}  // namespace

void TNFSeRClass::LerItensJson(const std::string& texto) {
    // The text is a bare array while the parser used here returns an object, so the array is
    // wrapped as member "a".
    const json::TJSONObject raiz = json::TJSONObject::Parse("{\"a\":" + texto + "}");
    const json::TJSONArray* lista = raiz.GetArray("a");
    if (!lista) return;
    TDadosServico& s = FNFSe->Servico;
    for (const json::TJSONValue& v : *lista) {
        if (!v.IsObject()) continue;
        const json::TJSONObject& o = v.AsObject();
        TItemServicoCollectionItem& i = s.ItemServico.New();
        std::string codigo = o.GetString("ItemServico");
        // An item without its own code takes the one of the note, so ItemListaServico must have
        // been read before the items.
        if (codigo.empty()) codigo = s.ItemListaServico;
        i.ItemListaServico = NormatizarItemListaServico(codigo);
        i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
        i.Descricao = o.GetString("Descricao");
        i.ValorUnitario = o.GetCurrency("ValorUnitario");
        i.Quantidade = Moeda4(o.GetDouble("Quantidade"));
        i.ValorTotal = o.GetCurrency("ValorTotal");
        i.BaseCalculo = o.GetCurrency("ValorBaseCalculo");
        i.Aliquota = Moeda4(o.GetDouble("Aliquota"));
        i.ValorISS = o.GetCurrency("ValorISS");
        Derivar(i);
    }
}

// Reads items from fields such as "[Descricao=x][Quantidade=2][ValorUnitario=10]". The cursor pos
// moves forward only, so the fields of an item are expected in the order in which they are asked
// for below.
void TNFSeRClass::LerItensTabulados(const std::string& texto) {
    size_t pos = 0;
    auto ler = [&](std::string_view nome) -> std::string {
        // A field that is not found gives an empty text and leaves pos where it was, so the next
        // field is searched from the same place.
        const size_t p = texto.find(nome, pos);
        if (p == std::string::npos) return {};
        // The extra 1 skips the "=" after the name. If the text ends right at the name, ini lies
        // past the end, where substr would throw; the test below covers that.
        const size_t ini = p + nome.size() + 1;
        const size_t fim = texto.find(']', ini);
        const std::string valor = ini > texto.size() ? std::string() : texto.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini);
        pos = fim == std::string::npos ? texto.size() : fim;
        return valor;
    };
    // Points are turned into commas, so "2.5" and "2,5" both read as 2.5. A text that cannot be
    // read counts as 0, with no error raised.
    auto numero = [](const std::string& t) {
        rtl::TFormatSettings fs = rtl::FormatSettings();
        fs.DecimalSeparator = ',';
        double v = 0;
        return rtl::TryStrToFloat(rtl::StringReplace(t, ".", ",", rtl::rfReplaceAll), v, fs) ? v : 0.0;
    };
    // Same rule as numero, but read directly into Currency so the amount does not pass through a
    // double.
    auto moeda = [](const std::string& t) {
        rtl::TFormatSettings fs = rtl::FormatSettings();
        fs.DecimalSeparator = ',';
        rtl::Currency v;
        return rtl::TryStrToCurr(rtl::StringReplace(t, ".", ",", rtl::rfReplaceAll), v, fs) ? v : rtl::Currency();
    };
    TDadosServico& s = FNFSe->Servico;
    for (;;) {
        const std::string descricao = ler("Descricao");
        // An item starts with its description, so the first missing or empty one ends the list.
        if (descricao.empty()) break;
        std::string codigo = ler("ItemServico");
        if (codigo.empty()) codigo = s.ItemListaServico;
        const double quantidade = numero(ler("Quantidade"));
        const rtl::Currency unitario = moeda(ler("ValorUnitario"));
        const rtl::Currency total = moeda(ler("ValorServico"));
        const rtl::Currency base = moeda(ler("ValorBaseCalculo"));
        const double aliquota = numero(ler("Aliquota"));
        const rtl::Currency iss = moeda(ler("ValorISS"));
        TItemServicoCollectionItem& i = s.ItemServico.New();
        i.Descricao = descricao;
        i.ItemListaServico = NormatizarItemListaServico(codigo);
        i.xItemListaServico = ObterDescricaoServico(i.ItemListaServico);
        i.Quantidade = quantidade;
        i.ValorUnitario = unitario;
        i.ValorTotal = total;
        i.Aliquota = aliquota;
        i.ValorISS = iss;
        if (i.ValorTotal == 0) i.ValorTotal = i.ValorUnitario * i.Quantidade;
        // A base that is given is kept, otherwise the total stands in for it. It must come after
        // the total is derived: 2 times 10 gives 20, and the base is then 20 too.
        const rtl::Currency b = base == 0 ? i.ValorTotal : base;
        i.ValorBCINSS = b;
        i.BaseCalculo = b;
        if (i.ValorISS == 0) i.ValorISS = i.BaseCalculo * i.Aliquota / 100;
    }
}

// Hands over the addresses of both environments together with the current one and leaves the
// building of the link to the note.
std::string TNFSeRClass::MontarLinkPadrao() {
    TLinkNFSeParam p;
    IREZoNFSeXProvider& pr = *FProvedor;
    p.Ambiente = pr.ConfigGeral().Ambiente;
    p.ProLinkURL = pr.ConfigWebServices().Producao.LinkURL;
    p.HomLinkURL = pr.ConfigWebServices().Homologacao.LinkURL;
    p.xMunicipio = pr.ConfigGeral().xMunicipio;
    return FNFSe->LinkNFSe(&p);
}

// Fills Link when it is still empty: first with an address found in OutrasInformacoes, otherwise
// with the provider's standard link.
void TNFSeRClass::ObterLink() {
    TNFSe& n = *FNFSe;
    if (!n.Link.empty()) return;
    // The search runs on a lower-case copy and the link is cut from the original at the same
    // position, which keeps its capitals. This relies on both texts having the same byte
    // positions.
    const std::string minusculas = rtl::LowerCase(n.OutrasInformacoes);
    size_t p = minusculas.find("http://");
    if (p == std::string::npos) p = minusculas.find("https://");
    std::string link;
    if (p != std::string::npos) {
        // The link runs to the first blank or control character. Comparing as unsigned keeps the
        // bytes of accented letters from looking negative and ending it early.
        size_t fim = p;
        while (fim < n.OutrasInformacoes.size() && static_cast<unsigned char>(n.OutrasInformacoes[fim]) > ' ') ++fim;
        link = n.OutrasInformacoes.substr(p, fim - p);
    } else {
        link = MontarLinkPadrao();
    }
    n.Link = rtl::Trim(link);
}

// ---- Reading helpers ----------------------------------------------------------------

std::string TNFSeRClass::Texto(const xml::TXmlNode& pai, std::string_view nome) {
    // A null parent, an absent element and an empty one all give an empty text. Where the
    // difference matters, the callers ask Presente first.
    if (pai.IsNull()) return {};
    const xml::TXmlNode n = pai.Child(nome);
    return n.IsNull() ? std::string() : Aparado(n.Text());
}

int TNFSeRClass::Inteiro(const xml::TXmlNode& pai, std::string_view nome) {
    return static_cast<int>(Inteiro64(pai, nome));
}

namespace {

// Raises the reading error with the field name and the refused text, as in "Valor inválido em
// ValorServicos: '1e2'". As it does not return, callers need no value after it.
[[noreturn]] void ilegivel(const char* oQue, std::string_view campo, std::string_view texto) {
    throw ENFSeLeitura(std::string(oQue) + " em " + std::string(campo) + ": '" + std::string(texto) + "'");
}

// The element under the name, and whether it is there.
bool Presente(const xml::TXmlNode& pai, std::string_view nome) { return !pai.IsNull() && !pai.Child(nome).IsNull(); }

// A decimal as the answers' schemas write it (XML Schema's decimal, its
// blanks already collapsed): a sign if any, digits with at most one decimal
// mark ("." or, as some cities send it, ","), one digit at least on either
// side ("5.", ".50", "0005.50"); no exponent, no thousands mark. The value is
// kept as its whole digits and its fraction, without the zeros that change
// nothing. The amounts of the layouts are never below zero, so a minus sign
// holds on a zero alone ("-0.00").
struct TDecimal {
    // Without leading zeros, and empty when the whole part is zero: "0005.50" gives "5" here.
    std::string Inteira;
    // Without trailing zeros, and empty when nothing is left: "0005.50" gives "5" here as well.
    std::string Fracao;
};

bool LerDecimal(std::string_view t, TDecimal& d) {
    bool negativo = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negativo = t[0] == '-';
        t.remove_prefix(1);
    }
    // Cuts at the first mark. A second one stays in the fraction and fails the digit test, which
    // is how "5.5.5" and "1.234,56" are refused.
    const size_t marca = t.find_first_of(".,");
    const std::string_view inteira = t.substr(0, marca);
    const std::string_view fracao = marca == std::string_view::npos ? std::string_view() : t.substr(marca + 1);
    auto digitos = [](std::string_view x) { return x.find_first_not_of("0123456789") == std::string_view::npos; };
    // At least one side needs a digit, so an empty text, a lone sign and a lone "." are refused.
    if (inteira.empty() && fracao.empty()) return false;
    if (!digitos(inteira) || !digitos(fracao)) return false;
    const size_t primeiro = inteira.find_first_not_of('0');
    d.Inteira = primeiro == std::string_view::npos ? std::string() : std::string(inteira.substr(primeiro));
    const size_t ultimo = fracao.find_last_not_of('0');
    d.Fracao = ultimo == std::string_view::npos ? std::string() : std::string(fracao.substr(0, ultimo + 1));
    // Both parts are empty only when the value is exactly zero, the one case where a minus sign is
    // let through.
    return !negativo || (d.Inteira.empty() && d.Fracao.empty());
}

// Whether a date-time text of the layout reads whole: "YYYY-MM-DD", then
// nothing, or "T" (or a blank) and "hh:mm", seconds, their fraction and an
// offset ("Z", "-03:00") if any.
bool DataHoraInteira(std::string_view texto) {
    const std::string aparado = rtl::Trim(texto);
    const std::string_view s = aparado;
    size_t i = 0;
    int a = 0, m = 0, d = 0;
    rtl::TDateTime data = 0;
    // The position is checked before every separator is read, as the text may end anywhere.
    // Encoding the date also refuses days that do not exist, such as February 30.
    if (!LerInt(s, i, 4, a) || i >= s.size() || s[i++] != '-' || !LerInt(s, i, 2, m) || i >= s.size() ||
        s[i++] != '-' || !LerInt(s, i, 2, d) || !rtl::TryEncodeDate(a, m, d, data))
        return false;
    if (i == s.size()) return true;
    if (s[i] != 'T' && s[i] != ' ') return false;
    ++i;
    int h = 0, n = 0, seg = 0;
    if (!LerInt(s, i, 2, h) || i >= s.size() || s[i++] != ':' || !LerInt(s, i, 2, n)) return false;
    // Seconds may be missing, but once their ":" is there two digits must follow.
    if (i < s.size() && s[i] == ':' && (++i, !LerInt(s, i, 2, seg))) return false;
    rtl::TDateTime hora = 0;
    if (!rtl::TryEncodeTime(h, n, seg, 0, hora)) return false;
    if (i < s.size() && s[i] == '.') {
        const size_t de = ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == de) return false;
    }
    if (i == s.size()) return true;
    // A "Z" must be the last character. Otherwise the offset needs a sign, two digits, a colon and
    // two digits, with nothing after them.
    if (s[i] == 'Z') return i + 1 == s.size();
    int oh = 0, om = 0;
    return (s[i] == '-' || s[i] == '+') && (++i, LerInt(s, i, 2, oh)) && i < s.size() && s[i++] == ':' &&
           LerInt(s, i, 2, om) && i == s.size() && oh <= 14 && om < 60;
}

}  // namespace

int64_t TNFSeRClass::Inteiro64(const xml::TXmlNode& pai, std::string_view nome) {
    if (!Presente(pai, nome)) return 0;
    const std::string t = Texto(pai, nome);
    int64_t v = 0;
    if (t.empty()) return 0;   // an empty code is none
    // Signs are refused along with everything else that is not a digit. Eighteen digits are sure
    // to fit in 64 bits, so the length test rules out overflow.
    if (t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos ||
        !rtl::TryStrToInt64(t, v))
        ilegivel("Número inválido", nome, t);
    return v;
}

// An empty text is 0. Otherwise the number is put together again from its cleaned parts, so ".5"
// reaches the converter as "0.5" and "5," as "5.0", whatever mark was used.
double TNFSeRClass::TextoParaDecimal(std::string_view texto, std::string_view campo) {
    const std::string t = rtl::Trim(texto);
    if (t.empty()) return 0;
    TDecimal d;
    double v = 0;
    if (!LerDecimal(t, d) ||
        !rtl::TryStrToFloat((d.Inteira.empty() ? "0" : d.Inteira) + "." + (d.Fracao.empty() ? "0" : d.Fracao), v,
                            rtl::InvariantFormatSettings()))
        ilegivel("Valor inválido", campo, t);
    return v;
}

// Works on the digits themselves and not through a double, so amounts with many digits stay exact.
rtl::Currency TNFSeRClass::TextoParaMoeda(std::string_view texto, std::string_view campo) {
    const std::string t = rtl::Trim(texto);
    if (t.empty()) return rtl::Currency();
    TDecimal d;
    if (!LerDecimal(t, d)) ilegivel("Valor inválido", campo, t);
    // Money keeps four decimals: further ones round it, halves away from zero.
    const std::string decimos = (d.Fracao + "0000").substr(0, 4);
    int64_t bruto = 0;
    // Once set, the flag stays set and stops further arithmetic, so a wrapped intermediate value
    // cannot end up as the result.
    bool estourou = false;
    for (const char c : d.Inteira + decimos)
        estourou = estourou || __builtin_mul_overflow(bruto, 10, &bruto) || __builtin_add_overflow(bruto, c - '0', &bruto);
    if (d.Fracao.size() > 4 && d.Fracao[4] >= '5') estourou = estourou || __builtin_add_overflow(bruto, 1, &bruto);
    if (estourou) ilegivel("Valor inválido", campo, t);
    return rtl::Currency::FromRaw(bruto);
}

// An absent element is zero, but one that is there and empty is refused, unlike integers and
// dates, where empty means none.
rtl::Currency TNFSeRClass::Moeda(const xml::TXmlNode& pai, std::string_view nome) {
    if (!Presente(pai, nome)) return rtl::Currency();
    const std::string t = Texto(pai, nome);
    if (t.empty()) ilegivel("Valor inválido", nome, t);
    return TextoParaMoeda(t, nome);
}

// Same rule as Moeda: absent gives 0, present but empty is an error.
double TNFSeRClass::Decimal(const xml::TXmlNode& pai, std::string_view nome) {
    if (!Presente(pai, nome)) return 0;
    const std::string t = Texto(pai, nome);
    if (t.empty()) ilegivel("Valor inválido", nome, t);
    return TextoParaDecimal(t, nome);
}

// The lenient reading, which does not throw: an unreadable date gives 0, and an unreadable time
// gives the date alone. Callers that must refuse bad text check it with DataHoraInteira first.
rtl::TDateTime TNFSeRClass::TextoParaDataHora(std::string_view s) {
    s = std::string_view(s).substr(0, s.size());
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    int a = 0, m = 0, d = 0;
    if (!LerInt(s, i, 4, a) || i >= s.size() || s[i++] != '-' || !LerInt(s, i, 2, m) || i >= s.size() ||
        s[i++] != '-' || !LerInt(s, i, 2, d))
        return 0;
    rtl::TDateTime data = 0;
    if (!rtl::TryEncodeDate(a, m, d, data)) return 0;
    if (i < s.size() && (s[i] == 'T' || s[i] == ' ')) {
        ++i;
        int h = 0, n = 0, seg = 0;
        if (LerInt(s, i, 2, h) && i < s.size() && s[i++] == ':' && LerInt(s, i, 2, n)) {
            if (i < s.size() && s[i] == ':') {
                ++i;
                LerInt(s, i, 2, seg);
            }
            rtl::TDateTime hora = 0;
            if (!rtl::TryEncodeTime(h, n, seg, 0, hora)) return data;
            data += hora;
            // An instant with its offset: on the reading's clock.
            if (i < s.size() && s[i] == '.')
                for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9';) ++i;
            // Without an active clock the offset is ignored and the time stays as written. The
            // same holds for a text that carries no offset.
            const TRelogioDaLeitura* relogio = TRelogioDaLeitura::Atual();
            if (!relogio || i >= s.size()) return data;
            int minutos = 0;
            if (s[i] == 'Z' || s[i] == 'z') {
                minutos = 0;
            } else if (s[i] == '-' || s[i] == '+') {
                const int sinal = s[i] == '-' ? -1 : 1;
                ++i;
                int oh = 0, om = 0;
                if (!LerInt(s, i, 2, oh)) return data;
                if (i < s.size() && s[i] == ':') ++i;
                if (!LerInt(s, i, 2, om)) return data;
                // Offset in minutes with its sign: "-03:00" gives -180.
                minutos = sinal * (oh * 60 + om);
            } else {
                return data;
            }
            // Dates count in days, so minutes are divided by 1440. Taking the offset away leads to
            // UTC: 10:00 at "-03:00" is 13:00 UTC, which is then moved to the clock of the
            // reading.
            return relogio->NoRelogio(data - double(minutos) / (24.0 * 60.0));
        }
    }
    return data;
}

// The strict reading: empty is 0, and a text that does not read whole is refused under the field's
// name.
rtl::TDateTime TNFSeRClass::TextoParaDataHora(std::string_view texto, std::string_view campo) {
    const std::string t = rtl::Trim(texto);
    if (t.empty()) return 0;
    if (!DataHoraInteira(t)) ilegivel("Data inválida", campo, t);
    return TextoParaDataHora(t);
}

rtl::TDateTime TNFSeRClass::Data(const xml::TXmlNode& pai, std::string_view nome) {
    // The time is cut off after the move to the reading's clock, so near midnight the day is the
    // one on that clock and not the one written.
    return std::trunc(DataHora(pai, nome));
}

rtl::TDateTime TNFSeRClass::DataHora(const xml::TXmlNode& pai, std::string_view nome) {
    // An empty date is none; one that is there reads whole.
    return Presente(pai, nome) ? TextoParaDataHora(Texto(pai, nome), nome) : rtl::TDateTime(0);
}

// Reads a date in the form its field type calls for. The two slash forms are handled here, other
// types go to Data or DataHora.
rtl::TDateTime TNFSeRClass::DataPorTipo(const xml::TXmlNode& pai, std::string_view nome, uint8_t tipo) {
    if (tipo == fkDatBR || tipo == TipoDataMesDiaAno) {
        if (!Presente(pai, nome)) return 0;
        const std::string t = Texto(pai, nome);
        if (t.empty()) return 0;
        // A date year first, as other members of the layout write it.
        if (DataHoraInteira(t)) return TextoParaDataHora(t);
        size_t i = 0;
        int d = 0, m = 0, a = 0;
        rtl::TDateTime r = 0;
        if (LerInt(t, i, 2, d) && i < t.size() && t[i++] == '/' && LerInt(t, i, 2, m) && i < t.size() &&
            t[i++] == '/' && LerInt(t, i, 4, a)) {
            // The parts are read as day then month. For the month-first type they change places:
            // "03/05/2024" becomes day 5 of month 3.
            if (tipo == TipoDataMesDiaAno) std::swap(d, m);
            // Text of the right shape but with an impossible date is refused, not passed on to
            // another form.
            if (!rtl::TryEncodeDate(a, m, d, r)) ilegivel("Data inválida", nome, t);
            // A time after the date ("10:30:00" or "T10:30:00").
            int h = 0, mi = 0, se = 0;
            if (i < t.size() && (t[i] == ' ' || t[i] == 'T')) ++i;
            rtl::TDateTime hora = 0;
            if (LerInt(t, i, 2, h) && i < t.size() && t[i++] == ':' && LerInt(t, i, 2, mi)) {
                if (i < t.size() && t[i] == ':') {
                    ++i;
                    LerInt(t, i, 2, se);
                }
                // The time is optional: when it is missing or out of range, the date alone is
                // returned.
                if (rtl::TryEncodeTime(h, mi, se, 0, hora)) r += hora;
            }
            return r;
        }
        ilegivel("Data inválida", nome, t);
    }
    // Type fkDat drops the time of day, other types keep it.
    return tipo == fkDat ? Data(pai, nome) : DataHora(pai, nome);
}

// Takes "true", "1", "s" and "sim" in either case. Other texts, and an absent element, are false
// and raise no error.
bool TNFSeRClass::Logico(const xml::TXmlNode& pai, std::string_view nome) {
    const std::string t = rtl::LowerCase(Texto(pai, nome));
    return t == "true" || t == "1" || t == "s" || t == "sim";
}

std::string TNFSeRClass::RestaurarQuebras(const std::string& texto) const {
    // Without a separator there is nothing to look for, so the text goes back unchanged. The
    // separator is set by Configuracao or AbrirDocumento, one of which must have run before.
    if (SeparadorLinhas.empty()) return texto;
    return rtl::StringReplace(texto, SeparadorLinhas, "\r\n", rtl::rfReplaceAll);
}

}  // namespace quarv::nfse
