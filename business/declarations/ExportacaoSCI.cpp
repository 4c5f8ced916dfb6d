// The SCI export: clients, suppliers, products and the month's stock
// inventory as SCI files, the rows that fail listed apart.
#include <cmath>

#include "business/declarations/DadosSPED.h"
#include "business/declarations/ExportarDados.h"
#include "business/declarations/LayoutSCI.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

using namespace rtl;

namespace quarv {

namespace {


// Turns people, products and inventory items into lines of a TLayoutSCI and saves one text file
// for each kind. People and products are read into memory and their transaction committed before
// any line is filled. Each row is then filled and added inside Linha, which turns an exception
// into an entry of FErros, so one bad row does not stop the rest. Executar drives a full export,
// with a progress window and the SPED inventory prepared where needed. The inventory can also be
// exported alone from a data set the caller supplies, with the errors returned instead of shown.
const char* const sqlPessoasSCI =
    "select X.CODIGO, PE.TIPO_PESSOA, PE.CPF_CNPJ, PE.APELIDO_FANTASIA, PE.NOME_RAZAOSOCIAL, EN.LOGRADOURO, "
    "EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE, CI.CIDADE NOME_CIDADE, CI.UF, PE.TELEFONE, PE.FAX, "
    "PE.RG_IE, PE.DATA_CADASTRO, PE.IM, PE.EMAIL, PE.SUFRAMA, PA.CODIGO PAIS, PA.NOME NOME_PAIS%s from %s X "
    "inner join PESSOAS PE on (PE.CODIGO = X.CODIGO) left join ENDERECOS EN on (EN.ID = PE.ENDERECO) "
    "left join CIDADES CI on (CI.CODIGO = EN.CIDADE) left join PAISES PA on (PA.CODIGO = CI.PAIS) order by X.CODIGO";

std::string Coluna(db::TIBSQL& q, const char* Nome) { return TextoDoCampo(q.FieldByName(Nome)); }

// One object serves one export. It keeps the settings, the progress window, the prepared inventory
// and the errors, which add up over all the files of the run.
class TExportacaoSCI {
public:
    TExportacaoSCI(const std::string& Pasta, TDateTime DataInventario, int SelecaoProdutos,
                   const std::string& ContaContabil)
        : FPasta(IncludeTrailingPathDelimiter(Pasta)), FDataInventario(DataInventario),
          FSelecaoProdutos(SelecaoProdutos), FContaContabil(ContaContabil) {}
    // Freeing the window here also covers an exception that leaves Executar halfway. The pointer
    // stays null when the inventory is exported alone.
    ~TExportacaoSCI() {
        if (FProgresso) ui::Free(FProgresso);
    }

    void Executar(bool Clientes, bool Fornecedores, bool Produtos, bool Inventario);
    // Needs no call to Executar first: it works on the data set it is given and runs without a
    // progress window.
    void ExportarInventarioSCI(db::TDataSet& Itens);
    const std::vector<std::string>& Erros() const { return FErros; }

private:
    void PrepararInventarioSCI();
    void ExportarPessoasSCI(const char* Tabela, const char* Arquivo);
    void ExportarProdutosSCI();
    // One row under its error trap; a failure goes to the list.
    template <class F>
    void Linha(const char* Arquivo, const std::string& Codigo, F&& Preencher);
    void Avancar(const char* Arquivo);
    void Iniciar(int Quantidade);

    std::string FPasta;
    // The day matters little: the month decides the inventory period and the "mm/yyyy" reference
    // of each item.
    TDateTime FDataInventario;
    // 1 keeps the products with SITUACAO 'A', 2 keeps those found in the month's inventory, and
    // any other value takes them all.
    int FSelecaoProdutos;
    // Used for inventory items that bring no account of their own; it may be empty.
    std::string FContaContabil;
    // Null until Executar creates it, so the code shared with the stand-alone inventory tests it
    // before use.
    TFProgresso* FProgresso = nullptr;
    // Owns the data set that the product filter and the inventory export read, so it has to live
    // until both have finished.
    std::unique_ptr<TDMSPED> FSPED;
    std::vector<std::string> FErros;
};

// Preencher must add the line to the layout as its last step; a row that fails earlier then stays
// out of the file. Only Exception is caught here, and any other type ends the export.
template <class F>
void TExportacaoSCI::Linha(const char* Arquivo, const std::string& Codigo, F&& Preencher) {
    try {
        Preencher();
    } catch (const Exception& e) {
        // Keeps each error on one line of the list: "A\rB" becomes "A / B". A finished entry reads
        // like "[E] CLIENTES.TXT [42]: message".
        std::string m = StringReplace(e.what(), "\n", " ", rfReplaceAll);
        m = StringReplace(m, "\r", " / ", rfReplaceAll);
        FErros.push_back(Format("[%s] %s [%s]: %s", {"E", Arquivo, Codigo, m}));
    }
}

void TExportacaoSCI::Iniciar(int Quantidade) {
    if (!FProgresso) return;
    FProgresso->SetMaxValue(Quantidade);
    FProgresso->SetProgresso(0);
}

// Has to run once for every row counted by Iniciar, whether written, failed or skipped, or the bar
// would stop short of its maximum.
void TExportacaoSCI::Avancar(const char* Arquivo) {
    if (!FProgresso) return;
    FProgresso->SetProgresso(FProgresso->Progresso() + 1);
    FProgresso->SetStatus(Format("Gerando %s [%d de %d] (%d erros)", {Arquivo, FProgresso->Progresso(),
                                                                      FProgresso->MaxValue(),
                                                                      static_cast<int>(FErros.size())}));
}

// Sets up a SPED module just to have it compute the month's inventory. The profile, the options
// and the dates must all be set before AtualizarInventario, which works from them.
void TExportacaoSCI::PrepararInventarioSCI() {
    FSPED = std::make_unique<TDMSPED>(nullptr, GetBancoDados());
    std::string perfil;
    // The ini file holds the profile as an index, turned into a letter by its distance from 'A': 0
    // gives "A" and 2 gives "C".
    const int indice = GetIniFile().ReadInteger("ArquivosFiscais.SPED", "Perfil", 0);
    LerConfiguracao("sped.perfil", std::string(1, static_cast<char>('A' + indice)), true, perfil);
    FSPED->SetFinalidade("0");
    // The profile is a single character, so only the first of the setting counts, and an empty
    // setting means 'A'.
    FSPED->SetPerfil(perfil.empty() ? 'A' : perfil[0]);
    FSPED->SetGerarInventario(true);
    FSPED->SetTipoInventario(0);
    int ano, mes, dia;
    DecodeDate(FDataInventario, ano, mes, dia);
    // Widens the date to its whole month: 15 March gives 1 March up to the end of March.
    FSPED->SetDataInicial(EncodeDate(ano, mes, 1));
    FSPED->SetDataFinal(EndOfTheMonth(FDataInventario));
    FSPED->AtualizarInventario();
}

// Serves both clients and suppliers. The query has two gaps, one for an extra column and one for
// the table name. Tabela goes into the SQL as text, so it must be a fixed name such as those
// Executar passes.
void TExportacaoSCI::ExportarPessoasSCI(const char* Tabela, const char* Arquivo) {
    const bool fornecedor = std::string(Tabela) == "FORNECEDORES";
    TLayoutSCI layout;
    // This is a reference to a line inside layout, filled again for each row, so layout must
    // outlive it.
    TSCSVLinha& l = fornecedor ? layout.Fornecedores() : layout.Clientes();
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacao(q));
    // A supplier is a rural producer by its client row.
    q.SQL().SetText(Format(sqlPessoasSCI,
                           {fornecedor ? ", (select PRODUTOR_RURAL from CLIENTES where CODIGO = X.CODIGO) PRODUTOR_RURAL"
                                       : "",
                            Tabela}));
    std::vector<std::vector<Variant>> linhas;
    // Runs parallel to linhas, but only for suppliers. For clients it stays empty and must not be
    // indexed.
    std::vector<bool> rurais;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        if (fornecedor) rurais.push_back(q.FieldByName("PRODUTOR_RURAL")->AsInteger() != 0);
        auto v = [&](const char* c) { return Variant(Coluna(q, c)); };
        const std::string numero = Trim(Coluna(q, "NUMERO"));
        // The country comes through left joins, so a person without address, city or country has a
        // null here and counts as foreign. The type is then "2"; in Brazil a company gets "0" and
        // a person "1".
        const bool brasil = !q.FieldByName("PAIS")->IsNull() && q.FieldByName("PAIS")->AsInteger() == 1058;
        const bool juridica = Coluna(q, "TIPO_PESSOA") == "J";
        // The order must match nomes further down, because values and names are paired by index
        // alone. The code has to stay first, as the error list takes it from r[0]. Street "Rua A"
        // with number "12" gives "Rua A, 12", and without a number no comma is left behind.
        std::vector<Variant> r = {
            Variant(Coluna(q, "CODIGO")),
            Variant(brasil ? (juridica ? "0" : "1") : "2"),
            Variant(Coluna(q, "NOME_PAIS")),
            Variant(rtl::CaracteresCPFCNPJ(Coluna(q, "CPF_CNPJ"))),
            Variant(Trim(Coluna(q, "APELIDO_FANTASIA")).empty() ? Coluna(q, "NOME_RAZAOSOCIAL")
                                                               : Coluna(q, "APELIDO_FANTASIA")),
            v("NOME_RAZAOSOCIAL"),
            Variant(Coluna(q, "LOGRADOURO") + (numero.empty() ? "" : ", " + numero)),
            v("COMPLEMENTO"),
            v("BAIRRO"),
            Variant(SomenteNumeros(Coluna(q, "CEP"))),
            v("CIDADE"),
            v("NOME_CIDADE"),
            v("UF"),
            v("TELEFONE"),
            v("FAX"),
            Variant(juridica ? Coluna(q, "RG_IE") : std::string("ISENTO")),
            q.FieldByName("DATA_CADASTRO")->IsNull() ? Variant()
                                                      : Variant::FromDate(q.FieldByName("DATA_CADASTRO")->AsDateTime()),
            v("IM"),
            v("EMAIL"),
            Variant(SomenteNumeros(Coluna(q, "SUFRAMA")))};
        linhas.push_back(std::move(r));
    }
    q.Close();
    guarda.Commit();
    // Must have at least as many names as a row has values, now twenty of each; a value added to
    // the row alone would make the loop read past this array.
    static const char* const nomes[] = {"Codigo", "TipoPessoa", "Pais",     "CnpjCpf",  "Apelido",     "Nome",
                                        "Endereco", "Complemento", "Bairro", "CEP",     "CodCidade",   "Cidade",
                                        "UF",       "Telefone",   "Fax",     "IE",      "DataCadastro", "IM",
                                        "Email",    "SUFRAMA"};
    Iniciar(static_cast<int>(linhas.size()));
    for (size_t n = 0; n < linhas.size(); ++n) {
        const auto& r = linhas[n];
        Linha(Arquivo, r[0].AsString(), [&] {
            for (size_t i = 0; i < r.size(); ++i) l.Campo(nomes[i])->SetValor(r[i]);
            l.Campo("ContaContabil")->SetValor(Variant(""));
            l.Campo("Reservado")->SetValor(Variant(""));
            if (fornecedor) {
                l.Campo("EnqFornecedor")->SetValor(Variant(0));
                // Indexing a vector<bool> gives a proxy object, so the cast makes a real bool for
                // the Variant.
                l.Campo("ProdutorRural")->SetValor(Variant(static_cast<bool>(rurais[n])));
            } else {
                l.Campo("EnqFederal")->SetValor(Variant(""));
            }
            layout.AdicionarLinha(l);
        });
        Avancar(Arquivo);
    }
    if (FProgresso) FProgresso->SetStatus(std::string("Gravando arquivo ") + Arquivo);
    // Saving is outside Linha: an error here ends the whole export, while failed rows only leave
    // the file shorter.
    layout.SalvarArquivo(FPasta + Arquivo);
}

// Reads all the products first, then fills one line for each that passes the selection.
void TExportacaoSCI::ExportarProdutosSCI() {
    const char* arquivo = "PRODUTOS.TXT";
    TLayoutSCI layout;
    TSCSVLinha& l = layout.Produtos();
    TParametros& p = Parametros();
    // Both rates belong to the company, so every product line carries the same two.
    const double pis = p.GetPIS(), cofins = p.GetCOFINS();
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacao(q));
    // The left joins keep products that have no tax row for the company's state or no fuel data.
    // The std::string around the literal lets the optional filter be joined to it with "+".
    q.SQL().SetText(std::string(
        "select PR.CODIGO, PR.DESCRICAO, PR.NCM, PR.UNIDADE, TR.ICMS_ORIGEM || TR.ICMS_TIPO ICMS_CST, PR.IPI, "
        "PR.GENERO, PR.LST, PR.TIPO, PR.IPI_CST, PR.PIS_CST, PR.COFINS_CST, TR.ALIQUOTA_ST, TR.ICMS_REDUCAO_BC, "
        "PR.CODIGO_BARRAS, PR.PIS_NATUREZA_RECEITA, iif(exists(select 1 from PRODUTO_MEDICAMENTO M where M.CODIGO = "
        "PR.CODIGO), 1, 0) MEDICAMENTO, CB.CODIGO_ANP from PRODUTOS PR left join PRODUTOS_TRIBUTACOES PT on "
        "(PT.PRODUTO = PR.CODIGO and PT.UF = :UF) left join TRIBUTACOES TR on (TR.CODIGO = PT.TRIB_SAIDA) "
        "left join PRODUTO_COMBUSTIVEL CB on (CB.CODIGO = PR.CODIGO) ") +
        (FSelecaoProdutos == 1 ? "where PR.SITUACAO = 'A' " : "") + "order by PR.CODIGO");
    q.ParamByName("UF")->SetAsString(p.GetUF());
    // The rows are built by position, thirteen strings, three doubles, an int and a bool. Swapping
    // two fields of one type would still compile and put values in the wrong columns.
    struct TProduto {
        std::string Codigo, Descricao, NCM, Unidade, CST, Genero, LST, IPICST, PISCST, COFINSCST, Barras, Natureza,
            ANP;
        double IPI, AliqST, Reducao;
        int Tipo;
        bool Medicamento;
    };
    std::vector<TProduto> produtos;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        produtos.push_back({Coluna(q, "CODIGO"), Coluna(q, "DESCRICAO"), SomenteNumeros(Coluna(q, "NCM")),
                            Coluna(q, "UNIDADE"), Coluna(q, "ICMS_CST"), Coluna(q, "GENERO"),
                            SomenteNumeros(Coluna(q, "LST")), Trim(Coluna(q, "IPI_CST")), Trim(Coluna(q, "PIS_CST")),
                            Trim(Coluna(q, "COFINS_CST")), Coluna(q, "CODIGO_BARRAS"), Coluna(q, "PIS_NATUREZA_RECEITA"),
                            Trim(Coluna(q, "CODIGO_ANP")),
                            q.FieldByName("IPI")->AsFloat(), q.FieldByName("ALIQUOTA_ST")->AsFloat(),
                            q.FieldByName("ICMS_REDUCAO_BC")->AsFloat(), q.FieldByName("TIPO")->AsInteger(),
                            q.FieldByName("MEDICAMENTO")->AsInteger() != 0});
    q.Close();
    guarda.Commit();
    // Looks up the entry code that corresponds to a product's code, under a key such as
    // "impostos.pis.cst_entrada_CP_01". A result that is not a number becomes 0. It is called
    // while a row is being filled, so an Exception here is listed against that product.
    auto entrada = [](const char* imposto, const std::string& cst) {
        std::string v;
        LerConfiguracao(std::string("impostos.") + imposto + ".cst_entrada_CP_" + cst, cst, true, v);
        return StrToIntDef(Trim(v), 0);
    };
    Iniciar(static_cast<int>(produtos.size()));
    for (const TProduto& pr : produtos) {
        // A product outside the month's inventory is no error and leaves no entry in the list. It
        // still advances the bar, whose maximum counts all the products read.
        if (FSelecaoProdutos == 2 && !(FSPED && FSPED->RegistroH010_Periodo.Locate(
                                                     "CODIGO", Variant(pr.Codigo), db::loCaseInsensitive))) {
            Avancar(arquivo);
            continue;
        }
        Linha(arquivo, pr.Codigo, [&] {
            // Skips the origin digit and reads the next two: "060" gives 60, which sets the ST
            // field. A code shorter than three characters gives -1, which matches none of the
            // values tested.
            const int st = pr.CST.size() >= 3 ? StrToIntDef(pr.CST.substr(1, 2), -1) : -1;
            // Values are paired with their field names here, so the order is free, unlike in the
            // people export. The exit codes are the product's own as numbers, "01" giving 1 and an
            // empty one 0, while the entry codes go through the lookup above.
            const std::pair<const char*, Variant> valores[] = {
                {"Codigo", Variant(pr.Codigo)},
                {"Apelido", Variant(pr.Descricao)},
                {"Descricao", Variant(pr.Descricao)},
                {"NCM", Variant(pr.NCM)},
                {"Unidade", Variant(pr.Unidade)},
                {"CstIcms", Variant(pr.CST)},
                {"AliqIPI", Variant(pr.IPI)},
                {"ST", Variant(st == 10 || st == 30 || st == 60 || st == 70)},
                {"CapacidadeVolumetrica", Variant(0)},
                {"FatorConversao", Variant(1)},
                {"Genero", Variant(pr.Genero)},
                {"LST", Variant(pr.LST)},
                {"Tipo", Variant(pr.Tipo)},
                {"CstIpiEntrada", Variant(entrada("ipi", pr.IPICST))},
                {"CstPisEntrada", Variant(entrada("pis", pr.PISCST))},
                {"CstCofinsEntrada", Variant(entrada("cofins", pr.COFINSCST))},
                {"AliqST", Variant(pr.AliqST)},
                {"AliqPIS", Variant(pis)},
                {"AliqCofins", Variant(cofins)},
                {"Medicamento", Variant(pr.Medicamento)},
                {"SeloIpi", Variant(false)},
                {"TribIpiUnidade", Variant(false)},
                {"CodCombustivelANP", Variant(pr.ANP)},
                {"MarcaComercial", Variant("")},
                {"TabIncidencia", Variant("")},
                {"CodGrupo", Variant("")},
                {"PRODEPE", Variant(false)},
                {"PercPRODEPE", Variant(0)},
                {"CstIpiSaida", Variant(StrToIntDef(pr.IPICST, 0))},
                {"CstPisSaida", Variant(StrToIntDef(pr.PISCST, 0))},
                {"CstCofinsSaida", Variant(StrToIntDef(pr.COFINSCST, 0))},
                {"CnpjProdutor", Variant("")},
                {"CodBarras", Variant(pr.Barras)},
                {"NaturezaReceita", Variant(StrToIntDef(Trim(pr.Natureza), 0))},
                {"PrazoFruicaoPRODEPE", Variant(0)},
                {"CodServicoDIEFPA", Variant("")},
                {"CodProdutoDIEFPA", Variant("")},
                {"ReducaoBCIcms", Variant(pr.Reducao)}};
            for (const auto& [nome, valor] : valores) l.Campo(nome)->SetValor(valor);
            layout.AdicionarLinha(l);
        });
        Avancar(arquivo);
    }
    if (FProgresso) FProgresso->SetStatus(std::string("Gravando arquivo ") + arquivo);
    layout.SalvarArquivo(FPasta + arquivo);
}

// Walks the data set from its first record and leaves its cursor at the end. The columns may
// differ between callers, so all but CODIGO are looked up in a way that allows for their absence.
void TExportacaoSCI::ExportarInventarioSCI(db::TDataSet& Itens) {
    const char* arquivo = "INVENTARIO.TXT";
    TLayoutSCI layout;
    TSCSVLinha& l = layout.Inventario();
    Iniciar(Itens.RecordCount());
    // A missing column and a null value both count as zero.
    auto numero = [&Itens](const char* c) {
        db::TField* f = Itens.FindField(c);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    for (Itens.First(); !Itens.Eof(); Itens.Next()) {
        const std::string codigo = Itens.FieldByName("CODIGO")->AsString();
        Linha(arquivo, codigo, [&] {
            const double estoque = numero("ESTOQUE"), total = numero("TOTAL");
            // Dividing doubles by zero raises nothing and would yield an infinite or undefined
            // unit value. Raising by hand sends the item to the error list instead.
            if (estoque == 0) throw Exception("Divisão por zero");
            db::TField* conta = Itens.FindField("CONTA_INVENTARIO");
            std::string c = conta && !conta->IsNull() ? Trim(conta->AsString()) : std::string();
            // The item's own account comes first and the one given for the export second. If both
            // are empty, the field stays empty and PropriedadePosse becomes 1 instead of 0.
            if (c.empty()) c = FContaContabil;
            // The presence of the column decides, not its content: a null VALOR_ICMS gives 0.
            // Without the column the tax is worked out, so a base of 200 at 18 gives 36.
            const double icms = Itens.FindField("VALOR_ICMS") ? numero("VALOR_ICMS")
                                                               : numero("BASECALC_ICMS") * numero("ALIQUOTA") / 100;
            db::TField* cstCampo = Itens.FindField("CST");
            const std::string cst = cstCampo ? Trim(cstCampo->AsString()) : std::string();
            // The unit value comes from the total, 100 over 8 units giving 12.50. The tax code is
            // split after its first digit, "060" becoming "0/60". The test for an empty code is
            // needed because substr(1) on an empty string throws std::out_of_range, which Linha
            // does not catch.
            const std::pair<const char*, Variant> valores[] = {
                {"Codigo", Variant(codigo)},
                {"Referencia", Variant(FormatDateTime("mm/yyyy", FDataInventario))},
                {"Quantidade", Variant(estoque)},
                {"ValorUnitario", Variant(Currency::FromDouble(total / estoque))},
                {"ValorICMS", Variant(icms)},
                {"ValorTotal", Variant(total)},
                {"PropriedadePosse", Variant(c.empty() ? 1 : 0)},
                {"ContaContabil", Variant(c)},
                {"CnpjCpf", Variant("")},
                {"Observacoes", Variant("")},
                {"BaseICMS", Variant(numero("BASECALC_ICMS"))},
                {"CstICMS", Variant(cst.empty() ? std::string() : cst.substr(0, 1) + "/" + cst.substr(1))},
                {"ValorICMSST", Variant(0)},
                {"ValorIPI", Variant(0)},
                {"ValorPIS", Variant(0)},
                {"ValorCOFINS", Variant(0)},
                {"ValorTotalIR", Variant(0)}};
            for (const auto& [nome, valor] : valores) l.Campo(nome)->SetValor(valor);
            layout.AdicionarLinha(l);
        });
        Avancar(arquivo);
    }
    if (FProgresso) FProgresso->SetStatus(std::string("Gravando arquivo ") + arquivo);
    layout.SalvarArquivo(FPasta + arquivo);
}

// Runs the chosen exports in a fixed order and then offers the errors of all of them as one list.
void TExportacaoSCI::Executar(bool Clientes, bool Fornecedores, bool Produtos, bool Inventario) {
    FProgresso = TFProgresso::Inicializar("Iniciando...", 100, true);
    // Must come before the exports: the products of selection 2 are looked up in this inventory,
    // and the inventory export dereferences FSPED without a test.
    if (Inventario || (Produtos && FSelecaoProdutos == 2)) PrepararInventarioSCI();
    if (Clientes) ExportarPessoasSCI("CLIENTES", "CLIENTES.TXT");
    if (Fornecedores) ExportarPessoasSCI("FORNECEDORES", "FORNECEDORES.TXT");
    if (Produtos) ExportarProdutosSCI();
    if (Inventario) ExportarInventarioSCI(FSPED->RegistroH010_Periodo);
    // The window is hidden before the question about the errors is asked.
    FProgresso->Hide();
    if (FErros.empty()) return;
    if (!Confirmar(Format("%d erros encontrados. Deseja visualizar a lista de erros?", {static_cast<int>(FErros.size())})))
        return;
    std::string texto;
    for (const std::string& e : FErros) texto += e + "\r\n";
    // The name is fixed, so each run with errors writes its list to the same file.
    const std::string lista = PastaDados() + "ERROS_EXPORTACAO_SCI.txt";
    WriteFileBytes(lista, FromUtf8(texto, TEncoding::Windows1252));
    ExecutarProgramaConfigurado(ProgramaEditorTexto, {lista});
}

}  // namespace

void TDMExportar::ExportarSCI(db::TIBDatabase*, const std::string& Pasta, TDateTime DataInventario, bool Clientes,
                              bool Fornecedores, bool Produtos, int SelecaoProdutos, bool Inventario,
                              const std::string& ContaContabil) {
    TExportacaoSCI e(Pasta, DataInventario, SelecaoProdutos, ContaContabil);
    e.Executar(Clientes, Fornecedores, Produtos, Inventario);
}

// Leaves the errors to the caller and shows no window or question. The selection is passed as 0
// because it concerns only products, and the list is copied out before the local object is
// destroyed.
std::vector<std::string> TDMExportar::ExportarInventarioSCI(db::TDataSet& Itens, const std::string& Pasta,
                                                            TDateTime DataInventario, const std::string& ContaContabil) {
    TExportacaoSCI e(Pasta, DataInventario, 0, ContaContabil);
    e.ExportarInventarioSCI(Itens);
    return e.Erros();
}

}  // namespace quarv
