/*
 * Brings outside data into the registers from three sources: a pharmacy price guide in a zip, a
 * SPED fiscal text file and another program's database. The guide updates existing products by
 * direct SQL in one transaction, while the other two write through the register modules with
 * Localizar, then Alterar or Novo, then Gravar, where a refused save stops the import. Both text
 * formats are split by LinhasTexto and read as Windows-1252. Rows go in by dependency, so that
 * units, sections and tax rules exist before the products that name them. The progress bar is
 * optional.
 */
#include "business/products/DMImportar.h"

#include <functional>
#include <memory>

#include "business/products/AjusteDados.h"
#include "business/products/ProdutosDados.h"
#include "business/tax/TributacoesDados.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosDados.h"
#include "registers/ReferenciasFiscaisDados.h"

namespace quarv {

namespace {

// Rows between two rounds of window messages: enough to keep the window painting without paying
// for it on every row.
constexpr int PassoProgresso = 50;

// Positions of the price guide's lines, 1-based and inclusive, in the
// file's bytes (Windows-1252).
std::string trechoGuia(const std::string& linha, size_t de, size_t ate) {
    // A line too short to reach the field gives an empty text, and one that ends inside it gives
    // what there is. The cut is made before the conversion because the positions count bytes, and
    // an accented letter takes two bytes in UTF-8. Positions 29 to 41 become substr(28, 13).
    if (linha.size() < de) return {};
    return rtl::Trim(rtl::ToUtf8(linha.substr(de - 1, ate - de + 1), rtl::TEncoding::Windows1252));
}

rtl::Currency precoGuia(const std::string& linha, size_t inteiro, size_t decimais) {
    // The price sits in two fields, six characters of whole units and two of cents. "000012" and
    // "50" give 12 x 100 + 50 = 1250 cents, raw 125000, which is 12.50. Going through integers
    // keeps it exact, blanks count as zero, and with six digits at most stoll cannot overflow.
    const std::string i = rtl::SomenteNumeros(trechoGuia(linha, inteiro, inteiro + 5));
    const std::string d = rtl::SomenteNumeros(trechoGuia(linha, decimais, decimais + 1));
    const int64_t centavos = (i.empty() ? 0 : std::stoll(i)) * 100 + (d.empty() ? 0 : std::stoll(d));
    return rtl::Currency::FromRaw(centavos * 100);
}


// A temporary folder removed when it goes out of scope.
struct TPastaTemporaria {
    // The folder is made when the object is declared and goes when its scope ends, also when an
    // exception is what ends it.
    std::string Caminho = rtl::CreateTempDir({}, "quarv-importar");
    ~TPastaTemporaria() { rtl::DeleteTree(Caminho); }
};

}  // namespace

// In "|0200|A1|ARROZ|" field 0 is "0200" and field 1 is "A1". A field past the end of the line
// gives an empty text, the same as a field left blank, so callers cannot tell the two apart.
std::string CampoSeparado(std::string_view Linha, int n) {
    // The line starts with "|": field 0 sits between the first two bars.
    size_t i = Linha.empty() || Linha[0] != '|' ? 0 : 1;
    for (int k = 0; k < n; ++k) {
        const size_t p = Linha.find('|', i);
        if (p == std::string_view::npos) return {};
        i = p + 1;
    }
    // The last field may lack its closing bar; it then runs to the end of the line.
    const size_t fim = Linha.find('|', i);
    return std::string(Linha.substr(i, fim == std::string_view::npos ? std::string_view::npos : fim - i));
}

// Takes both "\n" and "\r\n" endings. Blank lines in the middle are kept, so positions still match
// the file, but a line break at the very end adds no extra line, and an empty text gives no lines.
// The lines are copies and do not depend on Texto afterwards.
std::vector<std::string> LinhasTexto(std::string_view Texto) {
    std::vector<std::string> linhas;
    size_t i = 0;
    while (i < Texto.size()) {
        const size_t p = Texto.find('\n', i);
        std::string_view l = Texto.substr(i, p == std::string_view::npos ? std::string_view::npos : p - i);
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        linhas.emplace_back(l);
        if (p == std::string_view::npos) break;
        i = p + 1;
    }
    return linhas;
}

TDMImportar::TDMImportar(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : ui::TComponent(AOwner), FBancoDados(BancoDados) {
    SetName("DMImportar");
}

// Without a database of its own the module falls back to the process's, looked up at the time of
// the call.
db::TIBDatabase* TDMImportar::BancoDados() const { return FBancoDados ? FBancoDados : GetBancoDados(); }

void TDMImportar::maximo(int n) {
    if (FBarra) FBarra->SetMax(n);
}

void TDMImportar::posicao(int n) {
    // Without a bar nothing is shown and no window messages are processed either.
    if (!FBarra) return;
    FBarra->SetPosition(n);
    if (n % PassoProgresso == 0) ui::Application().ProcessMessages();
}

void TDMImportar::ImportarQuarv() { throw rtl::Exception("Importação QUARV não disponível neste módulo."); }

// Updates names and prices of products already registered and returns how many lines changed one;
// it adds no products. The zip is checked as a whole, the text is read into memory, and then all
// updates run in one transaction committed after the last line.
int TDMImportar::ImportarGuiaFarmacia(const std::string& Pasta) {
    const std::string zip = rtl::IncludeTrailingPathDelimiter(Pasta) + "Farmacias.zip";
    if (!rtl::FileExists(zip)) throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {zip}));
    // Only "Farmacias.txt" is taken out, into a folder of our own: an entry
    // that names a folder or climbs out of one stops the import.
    std::string entrada;
    bool algum = false;
    for (const rtl::TZipEntry& e : rtl::ZipList(zip)) {
        // Checked for all entries before anything is extracted, so one bad name stops the import
        // even when Farmacias.txt itself is fine.
        if (e.Name.find('/') != std::string::npos || e.Name.find('\\') != std::string::npos ||
            e.Name.find("..") != std::string::npos)
            throw rtl::Exception(rtl::Format("Erro: nome de arquivo inválido no arquivo .zip: %s", {e.Name}));
        if (e.IsDirectory) continue;
        // Separates a zip with no files from one whose files do not include the wanted one, as the
        // two have different messages.
        algum = true;
        // The match ignores case, but the name is kept as the zip spells it, because extracting
        // and then opening the file need that exact spelling where file names are case-sensitive.
        if (rtl::SameText(e.Name, "Farmacias.txt")) entrada = e.Name;
    }
    if (!algum) throw rtl::Exception("Erro: nenhum arquivo no arquivo .zip");
    if (entrada.empty()) throw rtl::Exception("Erro: arquivo Farmacias.txt não encontrado");
    TPastaTemporaria pasta;
    rtl::ZipExtractEntry(zip, entrada, pasta.Caminho);
    const std::string txt = rtl::IncludeTrailingPathDelimiter(pasta.Caminho) + entrada;
    if (!rtl::FileExists(txt)) throw rtl::Exception("Erro: arquivo Farmacias.txt não encontrado");
    const std::vector<std::string> linhas = LinhasTexto(rtl::ReadFileBytes(txt));
    maximo(static_cast<int>(linhas.size()));

    db::TIBDatabase* bd = BancoDados();
    auto tr = NovaTransacao(bd);
    int atualizados = 0;
    {
        db::TTransactionGuard guarda(*tr);
        // One statement per line: a product whose name and prices already
        // match is not written, and codes not registered change nothing.
        db::TIBSQL atualizacao(bd, tr.get());
        // "is distinct from" treats null as a value of its own: a product whose price is still
        // null is updated, whereas "<>" would give null and skip it.
        atualizacao.SQL().SetText(
            "update PRODUTOS set DESCRICAO = :DESCRICAO, PCOMPRA = :PCOMPRA, PVISTA = :PVISTA where CODIGO = :CODIGO "
            "and (DESCRICAO is distinct from :DESCRICAO or PCOMPRA is distinct from :PCOMPRA or PVISTA is distinct "
            "from :PVISTA)");
        for (size_t n = 0; n < linhas.size(); ++n) {
            const std::string& l = linhas[n];
            posicao(static_cast<int>(n + 1));
            // Lines of other kinds are passed over. compare also copes with an empty or
            // one-character line, which simply differs.
            if (l.compare(0, 2, "06") != 0) continue;
            const std::string codigo = trechoGuia(l, 29, 41);
            if (codigo.empty()) continue;
            // The register holds 60 characters of a name.
            const std::string nome = rtl::Copy(
                rtl::AnsiUpperCase(rtl::Trim(trechoGuia(l, 72, 106) + " " + trechoGuia(l, 107, 151))), 1, 60);
            atualizacao.ParamByName("DESCRICAO")->SetAsString(nome);
            // 184 and 190 are where the whole part and the cents begin: the six characters 184 to
            // 189, then 190 and 191. The cash price has the same shape at 216 and 222.
            atualizacao.ParamByName("PCOMPRA")->SetAsCurrency(precoGuia(l, 184, 190));
            atualizacao.ParamByName("PVISTA")->SetAsCurrency(precoGuia(l, 216, 222));
            atualizacao.ParamByName("CODIGO")->SetAsString(codigo);
            atualizacao.ExecQuery();
            // A line for an unknown or unchanged product affects no row and is left out of the
            // count.
            atualizados += atualizacao.RowsAffected() > 0 ? 1 : 0;
            atualizacao.Close();
        }
        guarda.Commit();
    }
    // Outside the block above, so the transaction is over before the message waits for an answer.
    ui::MessageDlg(rtl::Format("Importação concluída. %d registros atualizados", {atualizados}), ui::mtInformation,
                   ui::mbOK);
    return atualizados;
}

namespace {

constexpr const char* ChaveSecaoSped = "importar.spedfiscal.cod_secao";
// ImportarPDV reads this one as well, without asking, for the supplier of its new products.
constexpr const char* ChaveFornecedorSped = "importar.spedfiscal.cod_fornecedor";

// A value asked with the stored setting proposed and stored back; false
// when cancelled.
bool perguntarPadrao(const char* titulo, const char* pergunta, const char* chave, db::TIBDatabase* bd,
                     std::string& valor) {
    // The empty default makes the first question start blank. On cancel the stored value stays as
    // it was.
    LerConfiguracao(chave, "", false, valor, bd);
    if (!ui::InputQuery(titulo, pergunta, valor)) return false;
    GravarConfiguracao(chave, TipoConfigTexto, rtl::Variant(valor), bd);
    return true;
}

// Saves a register's row; a refused save (its error already shown) stops
// the import.
void gravarOuParar(TDMCadastro& dm) {
    // The row is still being edited after a refused save, so it is given up before leaving, or the
    // module would be left in the middle of an edit. EAbort is the silent exception: the cause has
    // already been shown and no second message should follow.
    if (!dm.Gravar()) {
        if (dm.EmEdicao()) dm.Desistir();
        throw rtl::EAbort("");
    }
}

bool mesmoTexto(db::TField* campo, const std::string& valor) {
    // Padding and letter case do not count as a difference, so a text that changed just in its
    // case is taken as equal.
    return rtl::SameText(rtl::Trim(campo->AsString()), rtl::Trim(valor));
}

double numeroSped(const std::string& texto) {
    // A blank field is zero and does not reach ExtrairNumero.
    const std::string t = rtl::Trim(texto);
    return t.empty() ? 0 : ExtrairNumero(t);
}

}  // namespace

// Turns one line into a record, filling the fields that its type has; for other types just
// Registro is set. The indexes start at 0 with the type itself, so they are one below the field
// numbers of the SPED layout: the CNPJ of "0000", field 07 there, is campo(6).
TRegistroSped LerRegistroSped(std::string_view Linha) {
    const std::string linha = rtl::ToUtf8(Linha, rtl::TEncoding::Windows1252);
    auto campo = [&](int i) { return CampoSeparado(linha, i); };
    auto texto = [&](int i) { return rtl::Trim(campo(i)); };
    // Blank or non-numeric text becomes 0 and is not an error.
    auto inteiro = [&](int i) { return rtl::StrToIntDef(texto(i), 0); };
    TRegistroSped r;
    r.Registro = campo(0);
    if (r.Registro == "0000") {
        // Reduced to digits because the import compares it with the company's number, reduced in
        // the same way.
        r.Cnpj = rtl::SomenteNumeros(campo(6));
        r.Nome = campo(5);
    } else if (r.Registro == "0190") {
        r.Unidade = texto(1);
        r.Descricao = texto(2);
    } else if (r.Registro == "0200") {
        r.Codigo = texto(1);
        r.Descricao = texto(2);
        r.CodigoBarras = texto(3);
        r.Unidade = texto(5);
        r.TipoItem = inteiro(6);
        r.Ncm = texto(7);
        r.ExIpi = texto(8);
        r.Genero = inteiro(9);
        r.Lst = inteiro(10);
        r.Aliquota = numeroSped(campo(11));
    } else if (r.Registro == "H005") {
        // The length is tested first, so the cuts at 4, 2 and 0 for year, month and day fall
        // inside the text and stoi gets digits. An impossible day, such as 31 in month 02, passes
        // the length but is refused by TryEncodeDate. Both cases stop the import with the field
        // shown as the file has it.
        const std::string d = rtl::SomenteNumeros(campo(1));
        // not typed: the inventory file's H005, ddmmaaaa by its layout
        if (d.size() != 8 || !rtl::TryEncodeDate(std::stoi(d.substr(4, 4)), std::stoi(d.substr(2, 2)),
                                                 std::stoi(d.substr(0, 2)), r.Data))
            throw rtl::Exception(rtl::Format("Data do inventário inválida: %s", {campo(1)}));
    } else if (r.Registro == "H010") {
        r.Codigo = texto(1);
        r.Unidade = texto(2);
        r.Quantidade = numeroSped(campo(3));
        r.ValorUnitario = rtl::Currency::FromDouble(numeroSped(campo(4)));
    }
    return r;
}

// Reads the whole file into records, in file order. It also checks that an inventory item lies
// inside an inventory, so that a file out of order fails here, ahead of the first write. Types the
// import does not use are kept too, which lets the progress bar run over all lines.
std::vector<TRegistroSped> LerRegistrosSped(std::string_view Bytes) {
    std::vector<TRegistroSped> registros;
    bool inventario = false;   // between an "H005" and its "H990"
    for (const std::string& l : LinhasTexto(Bytes)) {
        TRegistroSped r = LerRegistroSped(l);
        // A second "H005" without an "H990" between is accepted; the import then saves the first
        // inventory when it meets the second.
        if (r.Registro == "H005") inventario = true;
        else if (r.Registro == "H990") inventario = false;
        else if (r.Registro == "H010" && !inventario) throw rtl::Exception("Ajuste não está em edição");
        // The record is moved away, so this has to come after the checks on r.Registro.
        registros.push_back(std::move(r));
    }
    return registros;
}

// Follows the file's records in order: "0000" confirms the company, "0190" brings units, "0200"
// brings products with their tax rule, and "H005", "H010" and "H990" open, fill and save a stock
// adjustment. Units and products that already match are not written again.
void TDMImportar::ImportarSpedFiscal(const std::string& Arquivo) {
    if (!rtl::FileExists(Arquivo)) throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {Arquivo}));
    db::TIBDatabase* bd = BancoDados();
    std::string secaoTexto, fornecedorTexto;
    // The second question is not asked when the first is cancelled. If the second one is
    // cancelled, the section just given remains stored and nothing is imported.
    if (!perguntarPadrao("Seção", "Informe o código da seção padrão para os produtos a importar", ChaveSecaoSped, bd,
                         secaoTexto) ||
        !perguntarPadrao("Fornecedor", "Informe o código do fornecedor padrão para os produtos a importar",
                         ChaveFornecedorSped, bd, fornecedorTexto))
        return;
    // The whole file is read first: a line it cannot take stops the import
    // before anything is written.
    const std::vector<TRegistroSped> registros = LerRegistrosSped(rtl::ReadFileBytes(Arquivo));

    auto* produtos = ui::New<TDMProdutos>(this, bd, true);
    auto* unidades = ui::New<TDMUnidades>(this, bd, true);
    auto* tributacoes = ui::New<TDMTributacoes>(this, bd, true);
    auto* ajuste = ui::New<TDMAjuste>(this, bd);
    // Frees the modules on every way out, exceptions included. They are owned by this object, so
    // without it they would stay alive until the object itself went, one more set per import.
    struct TLiberar {
        std::vector<ui::TComponent*> m;
        ~TLiberar() {
            for (ui::TComponent* c : m) ui::Free(c);
        }
    } liberar{{ajuste, tributacoes, unidades, produtos}};
    // Lets a new product take the code written in the file.
    produtos->SetCodigoManual(true);
    ajuste->SetDispensarCodigoAcesso(true);
    maximo(static_cast<int>(registros.size()));

    for (size_t n = 0; n < registros.size(); ++n) {
        posicao(static_cast<int>(n + 1));
        const TRegistroSped& r = registros[n];
        const std::string& registro = r.Registro;
        if (registro == "0000") {
            const std::string daEmpresa = rtl::SomenteNumeros(Parametros().GetCNPJCPF());
            // A SPED file opens with this record, so a file of another company is turned away
            // before a unit or product is touched.
            if (r.Cnpj != daEmpresa)
                throw rtl::Exception(rtl::Format(
                    "CNPJ do arquivo é diferente da empresa atual\r\rCNPJ do arquivo: %s - %s\rCNPJ da empresa atual: "
                    "%s - %s",
                    {FormatarCPFCNPJ(r.Cnpj), r.Nome, FormatarCPFCNPJ(daEmpresa), Parametros().GetNome()}));
        } else if (registro == "0190") {
            const bool existe = unidades->Localizar("UNIDADE", r.Unidade, 0, false) && ModuloTemRegistro(unidades);
            // Nothing to write. The position was already advanced at the top of the loop, so
            // skipped records still move the bar.
            if (existe && mesmoTexto(unidades->TabelaPrincipal.FieldByName("DESCRICAO"), r.Descricao)) continue;
            if (existe) {
                unidades->Alterar();
            } else {
                unidades->Novo();
                unidades->TabelaPrincipal.FieldByName("UNIDADE")->SetAsString(r.Unidade);
            }
            unidades->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString(r.Descricao);
            unidades->TabelaPrincipal.FieldByName("FATOR")->SetAsFloat(1);
            gravarOuParar(*unidades);
        } else if (registro == "0200") {
            db::TDataSet& t = produtos->TabelaPrincipal;
            const bool existe = produtos->Localizar("CODIGO", r.Codigo, 0, false) && ModuloTemRegistro(produtos);
            // When all of these match, the product is left alone and no tax rule is looked up or
            // made for it. One difference is enough to write the whole set of fields.
            if (existe && mesmoTexto(t.FieldByName("DESCRICAO"), r.Descricao) &&
                mesmoTexto(t.FieldByName("CODIGO_BARRAS"), r.CodigoBarras) &&
                mesmoTexto(t.FieldByName("UNIDADE"), r.Unidade) && t.FieldByName("TIPO")->AsInteger() == r.TipoItem &&
                mesmoTexto(t.FieldByName("NCM"), r.Ncm) && mesmoTexto(t.FieldByName("EX_IPI"), r.ExIpi) &&
                t.FieldByName("GENERO")->AsInteger() == r.Genero && t.FieldByName("LST")->AsInteger() == r.Lst &&
                t.FieldByName("ICMS")->AsFloat() == r.Aliquota)
                continue;
            // The tax rule of the item's rate (made when there is none).
            int tributacao = 0;
            // The row callback runs when a rule is found, so tributacao still being 0 means there
            // is none. With several rules for one rate, the lowest code wins.
            ConsultarLinhas(
                "select first 1 CODIGO from TRIBUTACOES where ICMS_CST = '000' and INCIDENCIA = '1' and ALIQUOTA = "
                ":ALIQUOTA order by CODIGO",
                [&](db::TIBSQL& q) { q.ParamByName("ALIQUOTA")->SetAsFloat(r.Aliquota); },
                [&](db::TIBSQL& q) { tributacao = q.FieldByName("CODIGO")->AsInteger(); }, bd);
            if (tributacao == 0) {
                // Just the rate is filled in here, the other columns keep what Novo gives them.
                // The next item with this rate finds the new rule if those include ICMS_CST '000'
                // and INCIDENCIA '1', which the search above asks for.
                tributacoes->Novo();
                tributacoes->TabelaPrincipal.FieldByName("ALIQUOTA")->SetAsFloat(r.Aliquota);
                if (!tributacoes->Gravar()) throw rtl::Exception("Erro na importação");
                // Read after the save, when the rule has its final code.
                tributacao = tributacoes->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
            }
            if (existe) {
                produtos->Alterar();
            } else {
                produtos->Novo();
                t.FieldByName("CODIGO")->SetAsString(r.Codigo);
                // Section and supplier go to new products alone; an existing one keeps its own.
                // StrToInt is strict, so an answer that is not a number raises an error at the
                // first new product.
                t.FieldByName("SECAO")->SetAsInteger(rtl::StrToInt(rtl::Trim(secaoTexto)));
                t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(rtl::StrToInt(rtl::Trim(fornecedorTexto)));
            }
            t.FieldByName("DESCRICAO")->SetAsString(r.Descricao);
            t.FieldByName("CODIGO_BARRAS")->SetAsString(r.CodigoBarras);
            t.FieldByName("UNIDADE")->SetAsString(r.Unidade);
            t.FieldByName("TIPO")->SetAsInteger(r.TipoItem);
            t.FieldByName("NCM")->SetAsString(r.Ncm);
            t.FieldByName("EX_IPI")->SetAsString(r.ExIpi);
            t.FieldByName("GENERO")->SetAsInteger(r.Genero);
            t.FieldByName("LST")->SetAsInteger(r.Lst);
            db::TDataSet& estado = produtos->dstTributacaoEstado;
            if (estado.Active()) {
                // One row is kept here: it is added when there is none and edited otherwise. It is
                // posted before the product is saved, so that the save includes it.
                if (estado.IsEmpty()) estado.Append();
                else estado.Edit();
                estado.FieldByName("TRIB_SAIDA")->SetAsInteger(tributacao);
                estado.Post();
            }
            gravarOuParar(*produtos);
        } else if (registro == "H005") {
            // Saves an inventory that was not closed by "H990" before Novo starts the next one.
            if (ajuste->EmEdicao()) gravarOuParar(*ajuste);
            ajuste->Novo();
            ajuste->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(r.Data);
        } else if (registro == "H010") {
            if (!ajuste->EmEdicao()) throw rtl::Exception("Ajuste não está em edição");
            db::TDataSet& item = ajuste->TabelaDetalhe;
            item.Append();
            // The product goes in before PVISTA, since it brings a price of its own that would
            // otherwise overwrite the file's.
            item.FieldByName("PRODUTO")->SetAsString(r.Codigo);
            item.FieldByName("UNIDADE")->SetAsString(r.Unidade);
            item.FieldByName("ESTOQUEREAL")->SetAsFloat(r.Quantidade);
            // The file's unit value replaces the price the item took from the product.
            AtribuirCalculado(*item.FieldByName("PVISTA"), rtl::Variant(r.ValorUnitario));
            item.Post();
        } else if (registro == "H990") {
            // The end of the inventory is what saves the adjustment with all its items.
            if (ajuste->EmEdicao()) gravarOuParar(*ajuste);
        }
    }
    // An inventory still open at the end of the file, with no "H990", is discarded and not saved.
    if (ajuste->EmEdicao()) ajuste->Desistir();
}

namespace {

// Keeps the codes a row brings: the register's generator is switched off
// while the import writes through it.
void semGerador(TDMCadastro& dm) {
    dm.TabelaPrincipal.GeneratorField.Generator.clear();
    dm.TabelaPrincipal.GeneratorField.Field.clear();
}

// Edits the row of that code, or starts a new one with it.
void editarOuNovo(TDMCadastro& dm, int codigo) {
    // The code of the row found is compared again, so that a row with another code cannot be
    // edited by mistake. The register's generator has to be off already, see semGerador, for the
    // code given to a new row to stay.
    if (dm.Localizar("CODIGO", std::to_string(codigo), 0, false) && ModuloTemRegistro(&dm) &&
        dm.TabelaPrincipal.FieldByName("CODIGO")->AsInteger() == codigo) {
        dm.Alterar();
    } else {
        dm.Novo();
        dm.TabelaPrincipal.FieldByName("CODIGO")->SetAsInteger(codigo);
    }
}

std::string icmsTipoPDV(const std::string& st, const std::string& atual) {
    // Expects the letter in upper case, which the caller sees to. A letter outside these four
    // leaves the rule's present type as it is.
    if (st == "F") return "60";
    if (st == "I") return "40";
    if (st == "N") return "41";
    if (st == "T") return "00";
    return atual;
}

}  // namespace

// Copies sections, tax rules, products and clients from another database, keeping their codes. The
// order matters: a product names its section and tax rule by those codes, so both must be there
// first. Rows found are updated, the others added, and nothing is deleted.
void TDMImportar::ImportarPDV(const std::string& Arquivo) {
    if (Arquivo.empty() || !rtl::FileExists(Arquivo))
        throw rtl::Exception(rtl::Format("Arquivo '%s' não encontrado.", {Arquivo}));
    db::TIBDatabase* bd = BancoDados();
    db::TIBDatabase origem;
    origem.DatabaseName = Arquivo;
    origem.LoginPrompt = false;
    // The source is opened with the user and password of the current connection, which is why no
    // login is asked for.
    origem.Params().Add("user_name=" + bd->ParamValue("user_name"));
    origem.Params().Add("password=" + bd->ParamValue("password"));
    origem.Params().Add("lc_ctype=WIN1252");
    origem.Open();
    db::TIBTransaction leitura(&origem);
    // "read" makes the transaction read-only, so the source cannot be changed by the import.
    // "rec_version" reads the last committed version of a row that someone else is changing, and
    // "nowait" reports a conflict at once and does not hang.
    for (const char* p : {"read_committed", "rec_version", "nowait", "read"}) leitura.Params().Add(p);
    db::TTransactionGuard lendo(leitura);
    struct TFechar {
        db::TIBDatabase& bd;
        db::TIBTransaction& tr;
        // Closes the source when an exception cuts the import short. After a normal end the
        // transaction is already finished and the commit is skipped. Errors are swallowed because
        // an exception leaving a destructor during unwinding would end the program.
        ~TFechar() {
            try {
                if (tr.InTransaction()) tr.Commit();
                bd.Close();
            } catch (...) {
            }
        }
    } fechar{origem, leitura};

    // Each table whole: the progress bar runs over its rows.
    auto ler = [&](const std::string& tabela, const std::string& sql, const std::function<void(db::TIBSQL&)>& linha) {
        db::TIBSQL conta(&origem, &leitura);
        // Counted first to give the bar its maximum. The selects below have no filter, so they
        // bring one row per row of the table. The name is joined into the SQL, so it must stay a
        // literal from this method.
        conta.SQL().SetText("select count(*) from " + tabela);
        conta.ExecQuery();
        maximo(conta.Fields(0)->AsInteger());
        conta.Close();
        db::TIBSQL q(&origem, &leitura);
        q.SQL().SetText(sql);
        int n = 0;
        for (q.ExecQuery(); !q.Eof(); q.Next()) {
            posicao(++n);
            // One row at a time; a return inside the callback leaves that row alone and the loop
            // carries on.
            linha(q);
        }
        q.Close();
    };
    auto texto = [](db::TIBSQL& q, const char* campo) { return rtl::Trim(q.FieldByName(campo)->AsString()); };

    auto* secoes = ui::New<TDMSecoes>(this, bd, true);
    auto* tributacoes = ui::New<TDMTributacoes>(this, bd, true);
    auto* produtos = ui::New<TDMProdutos>(this, bd, true);
    auto* contatos = ui::New<TDMContatos>(this, bd, true);
    auto* cidades = ui::New<TDMCidades>(this, bd, true);
    struct TLiberar {
        std::vector<ui::TComponent*> m;
        ~TLiberar() {
            for (ui::TComponent* c : m) ui::Free(c);
        }
    } liberar{{cidades, contatos, produtos, tributacoes, secoes}};
    // These three take the codes of the source, and products use a manual code for the same end.
    // cidades is left out because a city added here has no code in the source and needs the
    // generator.
    semGerador(*secoes);
    semGerador(*tributacoes);
    semGerador(*contatos);
    produtos->SetCodigoManual(true);

    ler("SECOES", "select CODIGO, DESCRICAO, EXPORTAR_PARA_BALANCA from SECOES order by CODIGO", [&](db::TIBSQL& q) {
        editarOuNovo(*secoes, q.FieldByName("CODIGO")->AsInteger());
        db::TDataSet& t = secoes->TabelaPrincipal;
        t.FieldByName("DESCRICAO")->SetAsString(texto(q, "DESCRICAO"));
        // Any value other than 1 becomes "N".
        t.FieldByName("BALANCA")->SetAsString(q.FieldByName("EXPORTAR_PARA_BALANCA")->AsInteger() == 1 ? "S" : "N");
        gravarOuParar(*secoes);
    });

    ler("TRIBUTACOES",
        "select CODIGO, ICMS_ORIGEM, ST, ALIQUOTA, INCIDENCIA, INDICE_IF from TRIBUTACOES order by CODIGO",
        [&](db::TIBSQL& q) {
            const int codigo = q.FieldByName("CODIGO")->AsInteger();
            editarOuNovo(*tributacoes, codigo);
            db::TDataSet& t = tributacoes->TabelaPrincipal;
            t.FieldByName("ICMS_ORIGEM")->SetAsString(texto(q, "ICMS_ORIGEM"));
            t.FieldByName("ICMS_TIPO")->SetAsString(
                icmsTipoPDV(rtl::UpperCase(texto(q, "ST")), t.FieldByName("ICMS_TIPO")->AsString()));
            // The source counts from 0 and this database from 1: "0" becomes "1" and "1" becomes
            // "2". Blank text counts as 0 and gives "1".
            t.FieldByName("INCIDENCIA")->SetAsString(std::to_string(rtl::StrToIntDef(texto(q, "INCIDENCIA"), 0) + 1));
            t.FieldByName("ALIQUOTA")->SetAsFloat(q.FieldByName("ALIQUOTA")->AsFloat());
            // The rule's index in the fiscal printers: the same in every one.
            if (!q.FieldByName("INDICE_IF")->IsNull()) {
                const int indice = rtl::StrToIntDef(texto(q, "INDICE_IF"), 0);
                db::TDataSet& ecf = tributacoes->TabelaDetalhe;
                for (ecf.First(); !ecf.Eof(); ecf.Next()) {
                    ecf.Edit();
                    // Rows that do not carry the rule's code yet are tied to it before being
                    // posted.
                    if (ecf.FieldByName("TRIBUTACAO")->AsInteger() != codigo)
                        ecf.FieldByName("TRIBUTACAO")->SetAsInteger(codigo);
                    ecf.FieldByName("SEQUENCIA")->SetAsInteger(indice);
                    ecf.Post();
                }
            }
            gravarOuParar(*tributacoes);
        });

    const bool cargaPropria = Parametros().GetOrigemTributos() == otDadosProprios;
    std::string fornecedorTexto;
    LerConfiguracao(ChaveFornecedorSped, "", false, fornecedorTexto, bd);
    // 0 stands for no default supplier, also when the stored text is not a number.
    const int fornecedorPadrao = rtl::StrToIntDef(rtl::Trim(fornecedorTexto), 0);
    // INCIDENCIA is tested here with the source's own numbering, before the shift by one made
    // above. The left join keeps products whose tax rule is missing; for them the comparison is
    // null and the case falls to 'P'.
    ler("PRODUTOS",
        "select P.REFERENCIA, P.DESCRICAO, P.SECAO, P.TRIBUTACAO, P.VALORUNIT, P.SITUACAO, P.NCM, P.EX_IPI, P.NBS, "
        "P.CARGA_TRIBUTARIA, case when T.INCIDENCIA = '1' then 'S' else 'P' end as TIPO_PRODUTO from PRODUTOS P "
        "left join TRIBUTACOES T on T.CODIGO = P.TRIBUTACAO order by P.CODIGO",
        [&](db::TIBSQL& q) {
            // The source's REFERENCIA, not its CODIGO, becomes the product's code here.
            const std::string codigo = texto(q, "REFERENCIA");
            db::TDataSet& t = produtos->TabelaPrincipal;
            if (produtos->Localizar("CODIGO", codigo, 0, false) && ModuloTemRegistro(produtos) &&
                rtl::SameText(rtl::Trim(t.FieldByName("CODIGO")->AsString()), codigo)) {
                produtos->Alterar();
            } else {
                produtos->Novo();
                t.FieldByName("CODIGO")->SetAsString(codigo);
                // Given to new products alone, so the unit of an existing product survives the
                // import.
                t.FieldByName("UNIDADE")->SetAsString("UN");
                // The older program has no supplier: a new product takes the
                // default supplier of the imports when one is stored.
                if (fornecedorPadrao > 0) t.FieldByName("FORNECEDOR_CUSTO")->SetAsInteger(fornecedorPadrao);
            }
            t.FieldByName("TIPO")->SetAsInteger(texto(q, "TIPO_PRODUTO") == "S" ? 9 : 0);
            t.FieldByName("DESCRICAO")->SetAsString(texto(q, "DESCRICAO"));
            t.FieldByName("SECAO")->SetAsInteger(q.FieldByName("SECAO")->AsInteger());
            t.FieldByName("PVISTA")->SetAsCurrency(q.FieldByName("VALORUNIT")->AsCurrency());
            t.FieldByName("SITUACAO")->SetAsString(texto(q, "SITUACAO"));
            for (const char* c : {"NCM", "EX_IPI", "NBS"}) {
                const std::string v = texto(q, c);
                // A blank is stored as null and not as an empty text, which also removes a value
                // the product had before.
                if (v.empty()) t.FieldByName(c)->Clear();
                else t.FieldByName(c)->SetAsString(v);
            }
            // The source's tax burden is taken when the company works with its own figures;
            // otherwise the product's value is left as it is.
            if (cargaPropria) t.FieldByName("CARGA_TRIBUTARIA")->SetAsFloat(q.FieldByName("CARGA_TRIBUTARIA")->AsFloat());
            db::TDataSet& estado = produtos->dstTributacaoEstado;
            if (estado.Active()) {
                if (estado.IsEmpty()) estado.Append();
                else estado.Edit();
                // The source's code can be used as it stands because the tax rules were copied
                // with their codes.
                estado.FieldByName("TRIB_SAIDA")->SetAsInteger(q.FieldByName("TRIBUTACAO")->AsInteger());
                estado.Post();
            }
            gravarOuParar(*produtos);
        });

    ler("CLIENTES",
        "select CODIGO, NOMERAZAO, APELIDOFANTASIA, CPFCNPJ, RGIE, ENDERECO, BAIRRO, CIDADE, UF, CEP from CLIENTES "
        "order by CODIGO",
        [&](db::TIBSQL& q) {
            const int codigo = q.FieldByName("CODIGO")->AsInteger();
            const std::string nome = texto(q, "NOMERAZAO");
            std::string funcionario;
            bool ehFuncionario = false;
            // Employees and contacts share the codes of PESSOAS. A client whose code belongs to an
            // employee would overwrite that person's record, so the client is skipped with a
            // warning and the import goes on. "%5.5d" shows code 42 as 00042.
            ConsultarLinhas(
                "select P.NOME_RAZAOSOCIAL from FUNCIONARIOS F join PESSOAS P on P.CODIGO = F.CODIGO where F.CODIGO "
                "= :CODIGO",
                [&](db::TIBSQL& c) { c.ParamByName("CODIGO")->SetAsInteger(codigo); },
                [&](db::TIBSQL& c) {
                    ehFuncionario = true;
                    funcionario = c.FieldByName("NOME_RAZAOSOCIAL")->AsString();
                },
                bd);
            if (ehFuncionario) {
                ui::MessageDlg(rtl::Format("Erro ao importar cliente %5.5d - %s. Código já em uso pelo usuário %s",
                                           {codigo, nome, funcionario}),
                               ui::mtWarning, ui::mbOK);
                return;
            }
            db::TDataSet& t = contatos->TabelaPrincipal;
            const bool existe = contatos->Localizar("CODIGO", std::to_string(codigo), 0, false) &&
                                ModuloTemRegistro(contatos) && t.FieldByName("CODIGO")->AsInteger() == codigo;
            if (existe) contatos->Alterar();
            else contatos->Novo();
            t.FieldByName("NOME_RAZAOSOCIAL")->SetAsString(nome);
            t.FieldByName("APELIDO_FANTASIA")->SetAsString(texto(q, "APELIDOFANTASIA"));
            // Reduced to digits and formatted again, so the number is stored in one form however
            // it was typed. A blank stays blank and does not go through the formatting.
            const std::string documento = rtl::SomenteNumeros(texto(q, "CPFCNPJ"));
            t.FieldByName("CPF_CNPJ")->SetAsString(documento.empty() ? std::string() : FormatarCPFCNPJ(documento));
            t.FieldByName("RG_IE")->SetAsString(texto(q, "RGIE"));
            const std::string cidadeNome = texto(q, "CIDADE"), uf = rtl::UpperCase(texto(q, "UF"));
            int cidade = cidadeNome.empty() ? 0 : CodigoCidade(cidadeNome, uf, bd);
            // A city not yet registered is added and saved at once, so that its code can be read
            // below and later clients of the same city find it. A client with no city name adds
            // nothing and leaves the address's city as it is.
            if (cidade == 0 && !cidadeNome.empty()) {
                cidades->Novo();
                cidades->TabelaPrincipal.FieldByName("CIDADE")->SetAsString(cidadeNome);
                cidades->TabelaPrincipal.FieldByName("UF")->SetAsString(uf);
                gravarOuParar(*cidades);
                cidade = cidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
            }
            db::TDataSet& e = contatos->dstPessoaEndereco;
            // Novo or Alterar may already have opened the address; a second Append would then
            // start another row.
            if (!db::InEditModes(e.State())) {
                if (e.IsEmpty()) e.Append();
                else e.Edit();
            }
            // The address of the older program is one text: the street takes
            // its first 30 characters, the complement the next 30.
            const std::u32string endereco = rtl::ToUtf32(texto(q, "ENDERECO"));
            // The cut counts characters and not UTF-8 bytes, so it cannot split an accented
            // letter. A text of 45 characters gives 30 to the street and 15 to the complement.
            e.FieldByName("LOGRADOURO")->SetAsString(rtl::Trim(rtl::FromUtf32(endereco.substr(0, 30))));
            // substr throws when it starts past the end of the text, hence the test on the length.
            e.FieldByName("COMPLEMENTO")->SetAsString(
                rtl::Trim(rtl::FromUtf32(endereco.size() > 30 ? endereco.substr(30, 30) : std::u32string())));
            e.FieldByName("BAIRRO")->SetAsString(texto(q, "BAIRRO"));
            if (cidade != 0) e.FieldByName("CIDADE")->SetAsInteger(cidade);
            e.FieldByName("CEP")->SetAsString(texto(q, "CEP"));
            // The code last: giving it carries it to the address, which is
            // then complete.
            if (!existe) t.FieldByName("CODIGO")->SetAsInteger(codigo);
            gravarOuParar(*contatos);
        });

    // The source is released before the closing message, so that it is not held open while the
    // message waits.
    lendo.Commit();
    origem.Close();
    ui::MessageDlg("Processo concluído com sucesso", ui::mtInformation, ui::mbOK);
}

}  // namespace quarv
