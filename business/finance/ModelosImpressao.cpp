/*
 * Holds the print layouts of cheques, promissory notes, trade bills and boletos, and works out
 * cheque check digits. Each layout is a page description plus an array of items; Padrao builds one
 * in memory, Carregar fills one from an INI file and Salvar writes it back. The page data goes to
 * the section "Pagina", while each item has a section named by the entry of NomesItens at the same
 * index. Loading and saving share lerItens and gravarItens, whose two flags must be the same in
 * both directions of a layout, or keys are written that are never read, or the reverse.
 */
#include "business/finance/ModelosImpressao.h"

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// Reads one section per item, the name and the item sharing the index i. An absent key gives zero,
// false or an empty mask, so an item without a section is reset, not left with its earlier values.
template <class TItens, class TNomes>
void lerItens(const rtl::TCustomIniFile& ini, TItens& itens, const TNomes& nomes, bool comFonte,
              bool comInexistente = false) {
    for (size_t i = 0; i < itens.size(); ++i) {
        const char* s = nomes[i];
        TItemModelo& it = itens[i];
        it.X = ini.ReadInteger(s, "X", 0);
        it.Y = ini.ReadInteger(s, "Y", 0);
        it.Tamanho = ini.ReadInteger(s, "Tamanho", 0);
        it.EspacamentoApos = ini.ReadInteger(s, "EspacamentoApos", 0);
        // Read when either flag is set; for cheques neither is, so their items always load as
        // existing, whatever the file says.
        it.Inexistente = (comFonte || comInexistente) && ini.ReadBool(s, "Inexistente", false);
        it.Mascara = ini.ReadString(s, "Mascara", "");
        // Only the low byte is kept, to fit the field: 257 becomes 1 and -1 becomes 255.
        it.Alinhamento = static_cast<uint8_t>(ini.ReadInteger(s, "Alinhamento", 0) & 0xFF);
        it.TamanhoFonte = comFonte ? static_cast<uint8_t>(ini.ReadInteger(s, "TamanhoFonte", 0) & 0xFF) : 0;
    }
}

// The mirror of lerItens. Inexistente and TamanhoFonte are written only for the layouts that read
// them back.
template <class TItens, class TNomes>
void gravarItens(rtl::TIniFile& ini, const TItens& itens, const TNomes& nomes, bool comFonte,
                 bool comInexistente = false) {
    for (size_t i = 0; i < itens.size(); ++i) {
        const char* s = nomes[i];
        const TItemModelo& it = itens[i];
        ini.WriteInteger(s, "X", it.X);
        ini.WriteInteger(s, "Y", it.Y);
        ini.WriteInteger(s, "Tamanho", it.Tamanho);
        ini.WriteInteger(s, "EspacamentoApos", it.EspacamentoApos);
        if (comFonte || comInexistente) ini.WriteBool(s, "Inexistente", it.Inexistente);
        ini.WriteString(s, "Mascara", it.Mascara);
        ini.WriteInteger(s, "Alinhamento", it.Alinhamento);
        if (comFonte) ini.WriteInteger(s, "TamanhoFonte", it.TamanhoFonte);
    }
}

// A layout is written whole: the old file's leftovers do not survive.
void novoArquivo(const std::string& Arquivo) {
    // Must run before the INI object is opened on the same path. Writing replaces only the keys it
    // names, so without the deletion an old key that is no longer written would remain.
    if (rtl::FileExists(Arquivo)) rtl::DeleteFile(Arquivo);
}

}  // namespace

// Turns a position in the list into characters per inch. The list is not in ascending order: 4
// gives 20 and 5 gives 15. An ordinal outside 0 to 5 gives 10.
int CaracteresPorPolegada(int Ordinal) {
    static constexpr int cpi[] = {5, 10, 12, 17, 20, 15};
    return Ordinal >= 0 && Ordinal < 6 ? cpi[Ordinal] : 10;
}

// ---- Cheques ----

const std::array<const char*, TModeloCheque::QtdItens> TModeloCheque::NomesItens = {
    "Valor", "ValorExtenso1", "ValorExtenso2", "Favorecido", "Cidade", "DiaEmissao", "MesEmissao", "AnoEmissao",
    "Vencimento", "Observacao"};

void TModeloCheque::DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                                const std::string& Mascara, uint8_t Alinhamento) {
    // TItemModelo takes Inexistente before EspacamentoApos, the reverse of the parameters. The
    // final 0 is the font size, which cheques do not use.
    Itens[Item] = TItemModelo{X, Y, Tamanho, Inexistente, EspacamentoApos, Mascara, Alinhamento, 0};
}

// In these calls X is the line and Y the column: AnoEmissao at 11, 75 fits 24 lines by 96 columns
// only that way round.
TModeloCheque TModeloCheque::Padrao() {
    TModeloCheque m;
    m.Linhas = 24;
    m.Colunas = 96;
    m.TamanhoFonte = 2;
    m.DefinirItem(Valor, 1, 62, 0);
    m.DefinirItem(ValorExtenso1, 3, 15, 64);
    m.DefinirItem(ValorExtenso2, 6, 1, 78);
    m.DefinirItem(Favorecido, 8, 2, 79);
    m.DefinirItem(Cidade, 11, 39, 0);
    m.DefinirItem(DiaEmissao, 11, 52, 0);
    m.DefinirItem(MesEmissao, 11, 58, 0);
    m.DefinirItem(AnoEmissao, 11, 75, 0);
    m.DefinirItem(Vencimento, 20, 58, 0);
    m.DefinirItem(Observacao, 18, 1, 25);
    return m;
}

// Page values missing from the file fall back to the same 24, 96 and 2 that Padrao sets.
void TModeloCheque::Carregar(const std::string& Arquivo) {
    const rtl::TSnapshotIniFile ini(Arquivo);
    Linhas = ini.ReadInteger("Pagina", "Linhas", 24);
    Colunas = ini.ReadInteger("Pagina", "Colunas", 96);
    TamanhoFonte = ini.ReadInteger("Pagina", "TamanhoFonte", 2);
    lerItens(ini, Itens, NomesItens, false);
}

void TModeloCheque::Salvar(const std::string& Arquivo) const {
    novoArquivo(Arquivo);
    rtl::TIniFile ini(Arquivo);
    ini.WriteInteger("Pagina", "Linhas", Linhas);
    ini.WriteInteger("Pagina", "Colunas", Colunas);
    ini.WriteInteger("Pagina", "TamanhoFonte", TamanhoFonte);
    gravarItens(ini, Itens, NomesItens, false);
    ini.UpdateFile();
}

// ---- Promissory notes ----

const std::array<const char*, TModeloPromissoria::QtdItens> TModeloPromissoria::NomesItens = {
    "Numero",           "DiaVencimento",   "MesVencimento",  "AnoVencimento",     "Valor",
    "DataEmissao1",     "DataEmissao2",    "EiEmos",         "Favorecido",        "CPFCNPJFavorecido",
    "ValorExtenso1",    "ValorExtenso2",   "LocalPagamento", "NomeEmitente",      "CPFCNPJEmitente",
    "EnderecoEmitente", "NomeTestemunha1", "CPFTestemunha1", "NomeTestemunha2",   "CPFTestemunha2"};

// Unlike the other layouts, each item here carries its own font size.
void TModeloPromissoria::DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                                     const std::string& Mascara, uint8_t Alinhamento, uint8_t TamanhoFonte) {
    Itens[Item] = TItemModelo{X, Y, Tamanho, Inexistente, EspacamentoApos, Mascara, Alinhamento, TamanhoFonte};
}

TModeloPromissoria TModeloPromissoria::Padrao() {
    TModeloPromissoria m;
    m.Linhas = 22;
    m.Colunas = 80;
    m.OitoLPP = false;
    m.TamFonte = 1;
    struct Def {
        TItem item;
        int x, y, tamanho;
    };
    for (const Def& d : {Def{Numero, 4, 25, 16}, Def{DiaVencimento, 2, 52, 2}, Def{MesVencimento, 2, 60, 15},
                         Def{AnoVencimento, 2, 77, 4}, Def{Valor, 4, 64, 16}, Def{DataEmissao1, 5, 19, 60},
                         Def{DataEmissao2, 6, 16, 64}, Def{EiEmos, 6, 43, 10}, Def{Favorecido, 7, 17, 63},
                         Def{CPFCNPJFavorecido, 7, 63, 18}, Def{ValorExtenso1, 9, 27, 53},
                         Def{ValorExtenso2, 11, 16, 50}, Def{LocalPagamento, 13, 22, 30}, Def{NomeEmitente, 16, 15, 35},
                         Def{CPFCNPJEmitente, 17, 17, 18}, Def{EnderecoEmitente, 19, 15, 30},
                         Def{NomeTestemunha1, 14, 50, 31}, Def{CPFTestemunha1, 15, 50, 18},
                         Def{NomeTestemunha2, 18, 50, 31}, Def{CPFTestemunha2, 19, 50, 18}}) {
        // Only Valor gets a number mask and alignment 1; the other items have no mask and
        // alignment 0. The font size is 4 for all.
        const bool valor = d.item == Valor;
        m.DefinirItem(d.item, d.x, d.y, d.tamanho, 0, false, valor ? ",0.00" : "", valor ? 1 : 0, 4);
    }
    return m;
}

void TModeloPromissoria::Carregar(const std::string& Arquivo) {
    const rtl::TSnapshotIniFile ini(Arquivo);
    // The fallbacks for absent keys belong to loading alone: 29 lines, 136 columns and 8 lines per
    // inch, where Padrao has 22, 80 and 6.
    Linhas = ini.ReadInteger("Pagina", "Linhas", 29);
    Colunas = ini.ReadInteger("Pagina", "Colunas", 136);
    const std::string lpp = ini.ReadString("Pagina", "LPP", "8");
    // A bad value is reported but does not stop the load. The text must match exactly, so "08" is
    // reported too, and whatever is not "8" is then taken as 6.
    if (lpp != "6" && lpp != "8")
        ui::MessageDlg(rtl::Format("Layout: LPP %s inválido. Valores válidos: (6, 8)", {lpp}), ui::mtError, ui::mbOK);
    OitoLPP = lpp == "8";
    TamFonte = ini.ReadInteger("Pagina", "TamFonte", 3);
    lerItens(ini, Itens, NomesItens, true);
}

void TModeloPromissoria::Salvar(const std::string& Arquivo) const {
    novoArquivo(Arquivo);
    rtl::TIniFile ini(Arquivo);
    ini.WriteInteger("Pagina", "Linhas", Linhas);
    ini.WriteInteger("Pagina", "Colunas", Colunas);
    // Stored as the number itself, the form Carregar compares with, and not as a boolean.
    ini.WriteInteger("Pagina", "LPP", OitoLPP ? 8 : 6);
    ini.WriteInteger("Pagina", "TamFonte", TamFonte);
    gravarItens(ini, Itens, NomesItens, true);
    ini.UpdateFile();
}

// ---- Trade bills ----

const std::array<const char*, TModeloDuplicata::QtdItens> TModeloDuplicata::NomesItens = {
    "Emissao",       "Fatura",         "ValorFatura",  "Documento",          "ValorDocumento",
    "Vencimento",    "PercentualDesconto", "DataDesconto", "CondicoesEspeciais", "TaxaPermanencia",
    "Sacado",        "Endereco",       "Telefone",     "Cidade",             "UF",
    "PracaPagamento", "CPFCNPJ",       "InscricaoEstadual", "ValorExtenso1", "ValorExtenso2"};

void TModeloDuplicata::DefinirCampo(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                                    const std::string& Mascara, uint8_t Alinhamento) {
    Itens[Item] = TItemModelo{X, Y, Tamanho, Inexistente, EspacamentoApos, Mascara, Alinhamento, 0};
}

// Sets the items only; Linhas and Colunas keep what default construction gives them.
TModeloDuplicata TModeloDuplicata::Padrao() {
    TModeloDuplicata m;
    const struct {
        TItem item;
        int x, y, tamanho, espacamento, alinhamento;
    } padrao[] = {{Emissao, 7, 45, 30, 0, 0},           {Fatura, 13, 14, 12, 1, 0},
                  {ValorFatura, 13, 1, 12, 1, 1},       {Documento, 13, 40, 12, 1, 0},
                  {ValorDocumento, 13, 27, 10, 2, 1},   {Vencimento, 13, 52, 11, 0, 0},
                  {PercentualDesconto, 15, 24, 8, 5, 0}, {DataDesconto, 15, 49, 13, 0, 0},
                  {CondicoesEspeciais, 16, 27, 36, 0, 0}, {TaxaPermanencia, 17, 27, 36, 0, 0},
                  {Sacado, 20, 27, 50, 0, 0},           {Endereco, 21, 27, 50, 0, 0},
                  {Telefone, 22, 27, 50, 0, 0},         {Cidade, 23, 27, 22, 0, 0},
                  {UF, 23, 54, 2, 0, 0},                {PracaPagamento, 25, 29, 48, 0, 0},
                  {CPFCNPJ, 27, 27, 20, 0, 0},          {InscricaoEstadual, 27, 54, 23, 0, 0},
                  {ValorExtenso1, 29, 27, 50, 0, 0},    {ValorExtenso2, 30, 27, 50, 0, 0}};
    for (const auto& d : padrao)
        m.DefinirCampo(d.item, d.x, d.y, d.tamanho, d.espacamento, false, "", static_cast<uint8_t>(d.alinhamento));
    return m;
}

void TModeloDuplicata::Carregar(const std::string& Arquivo) {
    const rtl::TSnapshotIniFile ini(Arquivo);
    Linhas = ini.ReadInteger("Pagina", "Linhas", 44);
    Colunas = ini.ReadInteger("Pagina", "Colunas", 80);
    // Trade bills have no font size per item but do keep Inexistente, hence the second flag alone,
    // as in Salvar.
    lerItens(ini, Itens, NomesItens, false, true);
}

void TModeloDuplicata::Salvar(const std::string& Arquivo) const {
    novoArquivo(Arquivo);
    rtl::TIniFile ini(Arquivo);
    ini.WriteInteger("Pagina", "Linhas", Linhas);
    ini.WriteInteger("Pagina", "Colunas", Colunas);
    gravarItens(ini, Itens, NomesItens, false, true);
    ini.UpdateFile();
}

// ---- Boletos ----

const std::array<const char*, TModeloBoleto::QtdItens> TModeloBoleto::NomesItens = {
    "LocalPagamento", "DataDocumento", "NumeroDocumento", "DataVencimento", "Valor",       "Instrucoes",
    "NomeSacado",     "CPFCNPJSacado", "EnderecoSacado1", "EnderecoSacado2", "NomeSacador"};

void TModeloBoleto::DefinirItem(TItem Item, int X, int Y, int Tamanho, int EspacamentoApos, bool Inexistente,
                                const std::string& Mascara, uint8_t Alinhamento) {
    Itens[Item] = TItemModelo{X, Y, Tamanho, Inexistente, EspacamentoApos, Mascara, Alinhamento, 0};
}

// The calls follow the place on the paper, not the order of NomesItens; each item is stored by its
// own index, so the order does not matter.
TModeloBoleto TModeloBoleto::Padrao() {
    TModeloBoleto m;
    m.Linhas = 32;
    m.DefinirItem(LocalPagamento, 2, 1, 48);
    m.DefinirItem(DataVencimento, 2, 50, 10);
    m.DefinirItem(DataDocumento, 7, 1, 10);
    m.DefinirItem(NumeroDocumento, 7, 12, 11);
    m.DefinirItem(Valor, 9, 60, 14, 0, false, ",0.00");
    m.DefinirItem(Instrucoes, 12, 1, 40);
    m.DefinirItem(NomeSacado, 21, 1, 40);
    m.DefinirItem(CPFCNPJSacado, 21, 42, 18);
    m.DefinirItem(EnderecoSacado1, 22, 1, 60);
    m.DefinirItem(EnderecoSacado2, 23, 1, 60);
    m.DefinirItem(NomeSacador, 24, 9, 0, 50);
    return m;
}

void TModeloBoleto::Carregar(const std::string& Arquivo) {
    const rtl::TSnapshotIniFile ini(Arquivo);
    // An absent key gives 24 lines here, while Padrao sets 32.
    Linhas = ini.ReadInteger("Pagina", "Linhas", 24);
    lerItens(ini, Itens, NomesItens, false, true);
}

void TModeloBoleto::Salvar(const std::string& Arquivo) const {
    novoArquivo(Arquivo);
    rtl::TIniFile ini(Arquivo);
    ini.WriteInteger("Pagina", "Linhas", Linhas);
    gravarItens(ini, Itens, NomesItens, false, true);
    ini.UpdateFile();
}

// Modelo counts from 0 and the file from 1: Modelo 0 with ".ini" gives "Modelo001.ini". Extensao
// is appended as it stands, so it must bring its own dot. The folder is created when needed, and a
// failure raises.
std::string ArquivoModeloPadrao(int Modelo, const std::string& Extensao) {
    const std::string pasta = PastaDados() + "Layouts";
    if (!rtl::ForceDirectories(pasta)) throw rtl::Exception("Não foi possível criar a pasta " + pasta);
    return rtl::IncludeTrailingPathDelimiter(pasta) + rtl::Format("Modelo%3.3d", {Modelo + 1}) + Extensao;
}

// ---- Cheque numbers ----

int DigitoCheque(int Numero) {
    // The padding sets a minimum of six digits; a longer number keeps all of its digits and they
    // all count.
    const std::string digitos = rtl::Format("%6.6d", {Numero});
    int soma = 0, peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        // Skips a minus sign without using up a weight.
        if (*it < '0' || *it > '9') continue;
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // Remainder 0 is kept apart because 11 - 0 is no digit. Remainder 1 gives 10, which the last
    // modulo turns into 0: for number 6 the sum is 12 and the digit 0.
    return (resto == 0 ? 0 : 11 - resto) % 10;
}

// Uses the same six-digit padding as DigitoCheque, so the digits shown are those that were summed:
// 123 gives "000123-6".
std::string FormatarNumeroCheque(int Numero) {
    return rtl::Format("%6.6d", {Numero}) + "-" + std::to_string(DigitoCheque(Numero));
}

}  // namespace quarv
