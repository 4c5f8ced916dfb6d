/*
 * Turns a fixed-width printer file into numbered lines, decodes fields by byte position and checks
 * the file as a whole before an importer acts on it. LerArquivo yields the TLinha records and
 * VerificarArquivo walks them in file order; the typed accessors of TLinha all build on Campo.
 * Failed checks leave as exceptions carrying the message for the user. Nothing is kept between
 * calls, so the printer found during the check reaches the caller's code through Extra.
 */
#include "business/declarations/ImportacaoCAT52.h"

#include <cmath>
#include <cstdint>

#include "common/Funcoes.h"
#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"
#include "framework/ControlesCadastro.h"
#include "framework/UnitMCadastro.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv::cat52 {

std::string TLinha::Tipo() const { return Campo(1, 3); }

// The result is Fim - Inicio + 1 bytes long whatever the line holds: on a line of just "E0",
// Campo(1, 3) gives "E0" and a blank. Inicio must be at least 1, since i - 1 indexes Texto.
std::string TLinha::Campo(int Inicio, int Fim) const {
    std::string r(static_cast<size_t>(Fim - Inicio + 1), ' ');
    for (int i = Inicio; i <= Fim; ++i)
        if (static_cast<size_t>(i) <= Texto.size()) r[static_cast<size_t>(i - Inicio)] = Texto[static_cast<size_t>(i - 1)];
    return r;
}

// The cut is made on the raw bytes and converted afterwards: an accented letter takes two bytes in
// UTF-8, so converting first would shift the positions behind it.
std::string TLinha::Texto8(int Inicio, int Fim) const {
    return rtl::Trim(rtl::ToUtf8(Campo(Inicio, Fim), rtl::TEncoding::Windows1252));
}

int TLinha::Inteiro(int Inicio, int Fim) const { return static_cast<int>(ConverterTextoValor(Campo(Inicio, Fim))); }

// With Decimais 2, the field 00001999 reads as 19.99.
double TLinha::Numero(int Inicio, int Fim, int Decimais) const {
    return ConverterTextoValor(Campo(Inicio, Fim)) / std::pow(10.0, Decimais);
}

// For 20250310 at position 65, the year comes from 65-68, the month from 69-70 and the day from
// 71-72.
rtl::TDateTime TLinha::Data(int Inicio) const {
    rtl::TDateTime d = 0;
    if (!rtl::TryEncodeDate(Inteiro(Inicio, Inicio + 3), Inteiro(Inicio + 4, Inicio + 5), Inteiro(Inicio + 6, Inicio + 7), d))
        throw rtl::Exception(rtl::Format("Data inválida no registro %s (linha %d)", {Tipo(), NumeroLinha}));
    return d;
}

int LocalizarECFPorSerie(const std::string& NrSerie, db::TIBDatabase* BancoDados) {
    int id = 0;
    ConsultarLinhas(
        "select IMPFISCAL_ID from IMPFISCAIS where NR_SERIE = :NR_SERIE",
        [&](db::TIBSQL& q) { q.ParamByName("NR_SERIE")->SetAsString(NrSerie); },
        [&](db::TIBSQL& q) {
            // The first row fetched wins when a serial number is registered twice; the query sets
            // no order between such rows.
            if (id == 0) id = q.Fields(0)->AsInteger();
        },
        BancoDados);
    return id;
}

std::vector<TLinha> LerArquivo(const std::string& NomeArquivo) {
    if (!rtl::FileExists(NomeArquivo))
        throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {NomeArquivo}));
    const std::string bytes = rtl::ReadFileBytes(NomeArquivo);
    std::vector<TLinha> linhas;
    size_t inicio = 0;
    int numero = 0;
    while (inicio < bytes.size()) {
        size_t fim = bytes.find('\n', inicio);
        if (fim == std::string::npos) fim = bytes.size();
        std::string texto = bytes.substr(inicio, fim - inicio);
        if (!texto.empty() && texto.back() == '\r') texto.pop_back();
        // Blank lines are kept and counted too, so NumeroLinha in a message matches the line's
        // place in the file.
        linhas.push_back({++numero, std::move(texto)});
        inicio = fim + 1;
    }
    return linhas;
}

std::string NormalizarTotalizador(const std::string& Codigo) {
    const std::string c = rtl::Trim(Codigo);
    if (c.size() == 7 && (c[2] == 'S' || c[2] == 'T')) return c.substr(2);
    return c;
}

std::string NormalizarCPFCNPJ(const std::string& Texto) {
    const std::string t = rtl::Trim(Texto);
    const std::string digitos = rtl::SomenteNumeros(t);
    // Eighteen digits fit in 64 bits, so stoull cannot overflow; longer runs go back as read.
    if (t.empty() || digitos.empty() || digitos.size() > 18) return t;
    const uint64_t n = std::stoull(digitos);
    if (n == 0) return {};
    // Going through the number drops the file's zero padding before padding to the document's own
    // length: 00011144477735 becomes 11144477735. A number longer than tamanho comes back uncut
    // and fails the size test.
    auto preenchido = [n](size_t tamanho) {
        std::string s = std::to_string(n);
        return s.size() < tamanho ? std::string(tamanho - s.size(), '0') + s : s;
    };
    if (const std::string cpf = preenchido(11); cpf.size() == 11 && rtl::ValidarCPF(cpf)) return FormatarCPFCNPJ(cpf);
    if (const std::string cnpj = preenchido(14); cnpj.size() == 14 && rtl::ValidarCNPJ(cnpj))
        return FormatarCPFCNPJ(cnpj);
    return t;
}

void VerificarArquivo(const std::vector<TLinha>& Linhas, const std::function<int(const std::string&)>& LocalizarECF,
                      const std::string& CNPJEmpresa, const char* MensagemCNPJ, bool ExigirE12,
                      const std::function<void(const TLinha&, int)>& Extra) {
    int ecf = 0;
    bool temE12 = false;
    const std::string empresa = FormatarCPFCNPJ(CNPJEmpresa);
    for (const TLinha& l : Linhas) {
        const std::string tipo = l.Tipo();
        if (tipo == "E01") ecf = LocalizarECF(l.Texto8(4, 23));
        // Tested on lines of every type, so a line ahead of the first E01 stops here too, quoting
        // whatever its positions 4 to 23 hold.
        if (ecf == 0) throw rtl::Exception(rtl::Format("ECF '%s' não localizada", {l.Texto8(4, 23)}));
        if (tipo == "E02") {
            const std::string cnpj = FormatarCPFCNPJ(rtl::SomenteNumeros(l.Campo(45, 58)));
            if (!rtl::SameText(cnpj, empresa)) throw rtl::Exception(rtl::Format(MensagemCNPJ, {cnpj}));
        } else if (tipo == "E12") {
            // Called for its exception; the date itself is not used here.
            l.Data(65);
            temE12 = true;
        } else if (tipo == "E14" && ExigirE12 && !temE12) {
            throw rtl::Exception("Registro E12 não encontrado");
        }
        if (Extra) Extra(l, ecf);
    }
}

ui::TSpeedButton* BotaoImportarCAT52(TFormMCadastro& Form, ui::TWinControl* Pai, int Topo,
                                     std::function<void(const std::string&)> Importar) {
    auto* b = ui::Place<ui::TSpeedButton>(Pai, &Form, "btnImportarCAT52", 9, Topo, 28, 25);
    b->SetHint("Importar CAT-52 / Nota Legal");
    ui::LoadStockGlyph(b->Glyph(), "open");
    b->Flat = true;
    b->ShowHint = true;
    b->OnClick = [&Form, Importar = std::move(Importar)](ui::TObject*) {
        ui::TOpenDialog dlg(&Form);
        dlg.Title = "Abrir arquivo CAT-52 / Nota Legal";
        dlg.Filter = "Todos os arquivos (*.*)|*.*";
        dlg.AllowMultiSelect = true;
        dlg.FileMustExist = true;
        if (!dlg.Execute()) return;
        std::vector<std::string> arquivos = dlg.Files;
        if (arquivos.empty()) arquivos.push_back(dlg.FileName);
        // One MostrandoErro surrounds the whole loop, so an exception from one file leaves the
        // files after it untried.
        MostrandoErro([&] {
            for (const std::string& a : arquivos) Importar(a);
        });
    };
    return b;
}

}  // namespace quarv::cat52
