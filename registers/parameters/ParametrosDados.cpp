/*
 * Loads, edits and saves the company's parameters row (EMPRESA = 1) together with what hangs on
 * it: its address, three professionals' records, the receipt layout, the commission table by
 * quantity and the digital certificate. Alterar opens all of these for editing but the certificate
 * and the commission table, which have their own methods. On saving, the professionals go first, a
 * chosen certificate joins the row's transaction, and the certificate's expiry and commission keys
 * are written after it. Certificate, CNPJ and NFS-e methods work on the same edit state, so they
 * see values not yet saved. Changing the connection drops what was read from the old one.
 */
#include "registers/parameters/ParametrosDados.h"

#include <algorithm>

#include "common/BinarioDados.h"
#include "common/CertificadosUsuario.h"
#include "common/CamposComprovante.h"
#include "common/ConsultaEmpresa.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/CadastrosBasicos.h"
#include "framework/Interfaces.h"
#include "framework/JanelasCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/net/ConsultaCNPJ.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Mask.h"
#include "platform/xml/Certificate.h"
#include "registers/CidadesDados.h"
#include "registers/DadosClientes.h"
#include "registers/PrazosDados.h"
#include "registers/ProfissionaisDados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using db::TDataSet;
using db::TField;
using db::TFieldType;

namespace {

// Without the fiscal subsystem: the checks are not available and the NFS-e
// lists hold the codes alone.
class TServicosFiscaisIndisponiveis : public IServicosFiscaisParametros {
public:
    // No value is returned after the call, so this relies on ServicoIndisponivel not coming back
    // to its caller.
    std::string ConsultarServicoNFe(const TConfiguracaoConsultaServico&) override {
        ServicoIndisponivel("Consulta do serviço da NF-e");
    }
    std::string ConsultarServicoCTe(const TConfiguracaoConsultaServico&) override {
        ServicoIndisponivel("Consulta do serviço do CT-e");
    }
    // The code stands for its own description, 7 giving "7", so a list built from these answers
    // still has one entry for each code.
    std::string DescricaoRegimeEspecialNFSe(int, int Codigo) override { return std::to_string(Codigo); }
    std::string DescricaoNaturezaOperacaoNFSe(int, int Codigo) override { return std::to_string(Codigo); }
    // Empty answers here, unlike the service checks above, let a window ask for the provider and
    // its addresses without having to handle an error.
    std::string ProvedorNFSe(int) override { return {}; }
    TEnderecosNFSe EnderecosNFSe(int) override { return {}; }
    TEnderecosNFSe EnderecosNFSe(int, const std::string&, const std::string&) override { return {}; }
    void GravarEnderecosNFSe(int, const TEnderecosNFSe&) override {}
};
using TRegistroServicosFiscais = TRegistroServico<IServicosFiscaisParametros, TServicosFiscaisIndisponiveis>;
// The registered service is looked up at each use and no reference to it is kept in this module.
IServicosFiscaisParametros& servicosFiscais() { return TRegistroServicosFiscais::Atual(); }

// The columns of the row the module writes.
constexpr const char* ColunasParametros[] = {
    "EMPRESA", "NOMEEMPRESA", "RAZAOSOCIAL", "CNPJ", "INSCEST", "IM", "SUFRAMA", "ENDERECO", "TELEFONE", "FAX",
    "EMAIL", "NATUREZA_JURIDICA", "RAMOCOML", "WALLPAPER", "IMPCOMP", "OBSCOMP", "MENSCOMP", "ITENSCOMP",
    "IMPCUPOM", "TAMPAPEL", "SIMTAMCARTA", "VALORC", "ATUPREC", "ATUPREC_MAIOR", "ATUPREC_TRANSF", "ATUPREV",
    "ATUPREV_MAIOR", "ATUALIZAR_OUTROS_PRECOS", "MANTERMARGLUCRO", "MANTER_MARGEM_LUCRO_OUTROS_PREC", "ATUFORC",
    "ULTPROD", "GERAUTREFERENCIA", "DECFIXOPVENDA", "TIPO_RATEIO_FRETE", "IDPROCOMPRA", "IDPROVENDA",
    "IDPROAJUSTE", "AVISOESTBAIXO", "USARPRECOS", "BLOQVDPRZ", "BLOQVDPRZDIAS", "ALTPARCVENDA",
    "PERMVENDADATAANT", "RECAUTOGEN", "MAXITVENDA", "VENDESPECIAL", "PADTIPOSAIDA", "PADTRANSPVENDA",
    "FPV_PADRAO", "FPP_PADRAO", "PDV_CLIENTE_PADRAO", "PDV_PRAZO_PADRAO", "TIPOCOMI", "ALTERACOMI", "MAXPCOMP",
    "MAXPCOMV", "LANCCOMPAG", "TIPO_COMISSAO_SERVICOS", "VALOR_BASE_COMISSAO_REC", "LANCAR_COMPRAS_CPAGAR",
    "DESCONTO_PAGTO_ANTECIPADO", "ATUITEXC", "FECHAR_VENDA_NO_CAIXA", "FECHAR_COMPRA_NO_CAIXA",
    "TEMPO_OCIOSIDADE", "SENHAAJUSTE"};

// Types of the columns that are not text.
TFieldType tipoColuna(const std::string& c, int& tamanho) {
    // A column added to ColunasParametros that is not text must be listed here too, or it falls
    // through to the text sizes below and becomes a one-character string.
    static const std::vector<std::pair<const char*, TFieldType>> tipos = {
        {"EMPRESA", TFieldType::ftInteger}, {"ENDERECO", TFieldType::ftInteger},
        {"WALLPAPER", TFieldType::ftBlob}, {"MENSCOMP", TFieldType::ftMemo}, {"ITENSCOMP", TFieldType::ftMemo},
        {"TAMPAPEL", TFieldType::ftInteger}, {"SIMTAMCARTA", TFieldType::ftInteger},
        {"VALORC", TFieldType::ftInteger}, {"ATUALIZAR_OUTROS_PRECOS", TFieldType::ftInteger},
        {"MANTER_MARGEM_LUCRO_OUTROS_PREC", TFieldType::ftInteger}, {"DECFIXOPVENDA", TFieldType::ftInteger},
        {"BLOQVDPRZDIAS", TFieldType::ftInteger}, {"RECAUTOGEN", TFieldType::ftInteger},
        {"MAXITVENDA", TFieldType::ftInteger}, {"VENDESPECIAL", TFieldType::ftInteger},
        {"PADTRANSPVENDA", TFieldType::ftInteger}, {"FPV_PADRAO", TFieldType::ftInteger},
        {"FPP_PADRAO", TFieldType::ftInteger}, {"PDV_CLIENTE_PADRAO", TFieldType::ftInteger},
        {"PDV_PRAZO_PADRAO", TFieldType::ftInteger}, {"MAXPCOMP", TFieldType::ftFloat},
        {"MAXPCOMV", TFieldType::ftFloat}, {"TIPO_COMISSAO_SERVICOS", TFieldType::ftInteger},
        {"VALOR_BASE_COMISSAO_REC", TFieldType::ftInteger}, {"FECHAR_VENDA_NO_CAIXA", TFieldType::ftInteger},
        {"FECHAR_COMPRA_NO_CAIXA", TFieldType::ftInteger}, {"TEMPO_OCIOSIDADE", TFieldType::ftTime}};
    for (const auto& [nome, tipo] : tipos)
        if (c == nome) {
            // These types carry no length of their own.
            tamanho = 0;
            return tipo;
        }
    // The CNPJ size counts the punctuation, because the field keeps it formatted:
    // "00.000.000/0000-00" has 18 characters.
    static const std::vector<std::pair<const char*, int>> tamanhos = {
        {"NOMEEMPRESA", 120}, {"RAZAOSOCIAL", 120}, {"CNPJ", 18},  {"INSCEST", 20},
        {"IM", 14},           {"SUFRAMA", 9},       {"TELEFONE", 15}, {"FAX", 15},
        {"EMAIL", 60},        {"NATUREZA_JURIDICA", 2}, {"SENHAAJUSTE", 160}};
    // Text columns without an entry above hold one character, which fits flags such as "S" and
    // "N".
    tamanho = 1;
    for (const auto& [nome, t] : tamanhos)
        if (c == nome) tamanho = t;
    return TFieldType::ftString;
}

// The values of a new row (columns left out stay unset).
const std::vector<std::pair<const char*, rtl::Variant>>& valoresNovaLinha() {
    // EMPRESA must stay 1, the number GetSQLPrincipal selects, or the new row would not be found
    // again. The idle time is a fraction of a day: 5 / (24 * 60) is five minutes. ENDERECO is
    // missing because abrirEndereco supplies it.
    static const std::vector<std::pair<const char*, rtl::Variant>> v = {
        {"EMPRESA", 1}, {"NATUREZA_JURIDICA", std::string("00")}, {"RAMOCOML", std::string("V")},
        {"IMPCOMP", std::string("S")}, {"OBSCOMP", std::string("0")}, {"MENSCOMP", std::string()},
        {"IMPCUPOM", std::string("N")}, {"TAMPAPEL", 1}, {"SIMTAMCARTA", 0}, {"VALORC", 10},
        {"ATUPREC", std::string("N")}, {"ATUPREC_MAIOR", std::string("N")}, {"ATUPREC_TRANSF", std::string("N")},
        {"ATUPREV", std::string("N")}, {"ATUPREV_MAIOR", std::string("N")}, {"ATUALIZAR_OUTROS_PRECOS", 0},
        {"MANTERMARGLUCRO", std::string("N")}, {"MANTER_MARGEM_LUCRO_OUTROS_PREC", 0},
        {"ATUFORC", std::string("N")}, {"ULTPROD", std::string("N")}, {"GERAUTREFERENCIA", std::string("N")},
        {"DECFIXOPVENDA", 2}, {"TIPO_RATEIO_FRETE", std::string("V")}, {"IDPROCOMPRA", std::string("C")},
        {"IDPROVENDA", std::string("C")}, {"IDPROAJUSTE", std::string("C")}, {"AVISOESTBAIXO", std::string("N")},
        {"USARPRECOS", std::string("N")}, {"BLOQVDPRZ", std::string("N")}, {"BLOQVDPRZDIAS", 30},
        {"ALTPARCVENDA", std::string("S")}, {"PERMVENDADATAANT", std::string("S")}, {"RECAUTOGEN", 1},
        {"MAXITVENDA", 0}, {"PADTIPOSAIDA", std::string("V")}, {"TIPOCOMI", std::string("F")},
        {"ALTERACOMI", std::string("N")}, {"LANCCOMPAG", std::string("N")}, {"TIPO_COMISSAO_SERVICOS", 0},
        {"VALOR_BASE_COMISSAO_REC", 1}, {"LANCAR_COMPRAS_CPAGAR", std::string("S")},
        {"DESCONTO_PAGTO_ANTECIPADO", std::string("N")}, {"ATUITEXC", std::string("N")},
        {"FECHAR_VENDA_NO_CAIXA", 0}, {"FECHAR_COMPRA_NO_CAIXA", 0},
        {"TEMPO_OCIOSIDADE", rtl::Variant(5.0 / (24 * 60))}};
    return v;
}

// The fiscal-document tables PermiteAlterarCNPJ looks at: table, key column.
constexpr std::pair<const char*, const char*> TabelasDocumentos[] = {{"NOTASFISCAIS", "ID_NOTAFISCAL"},
                                                                     {"CONHECIMENTO", "ID"},
                                                                     {"MANIFESTO", "ID"},
                                                                     {"CUPOM_FISCAL", "ID_CUPOMFISCAL"},
                                                                     {"SINTEGRA_R50D", "ID_R50M"}};

// Gives the first column of the first row as text. A query without rows gives an empty string, and
// rows after the first are read but ignored. The parameters function may be left out for a
// statement without parameters.
std::string valorUnico(db::TIBDatabase& bd, const std::string& sql,
                       const std::function<void(db::TIBSQL&)>& parametros = {}) {
    std::string v;
    bool achou = false;
    ConsultarLinhas(
        sql, [&](db::TIBSQL& q) { if (parametros) parametros(q); },
        [&](db::TIBSQL& q) {
            // The flag, not the text, marks the first row, so an empty first value is not replaced
            // by a later row's.
            if (!achou) v = q.Fields(0)->AsString();
            achou = true;
        },
        &bd);
    return v;
}

}  // namespace

// Looks the name up in the database's own catalogue, where unquoted names are stored in capitals,
// so Tabela must be given in capitals. The catalogue lists views as well as tables.
bool TabelaExiste(db::TIBDatabase& bd, const std::string& Tabela) {
    return !valorUnico(bd, "select 1 from RDB$RELATIONS where RDB$RELATION_NAME = :NOME",
                       [&](db::TIBSQL& q) { q.ParamByName("NOME")->SetAsString(Tabela); })
                .empty();
}

void RegistrarServicosFiscaisParametros(IServicosFiscaisParametros* servicos) {
    TRegistroServicosFiscais::Registrar(servicos);
}

// Reads from whichever database DMBinario points to, so a caller sets that first, as certificadoA1
// does.
std::string LerCertificadoA1() {
    std::unique_ptr<rtl::TMemoryStream> s = DMBinario().GetArquivo("CERT_A1");
    // Built from pointer and length, because the file is binary and may hold zero bytes that would
    // end a plain C string.
    return std::string(reinterpret_cast<const char*>(s->Memory()), static_cast<size_t>(s->Size()));
}

// Each entry holds the column name, the label shown, the display format, the width and whether it
// is numeric. Labels must stay unique within a table, since campoPorRotulo finds a field by its
// label and takes the first match. A changed label needs no change to stored layouts, which hold
// column names.
const std::vector<TCampoCatalogo>& CatalogoCamposComprovante(int Tabela) {
    static const std::vector<TCampoCatalogo> itens = {
        {"ITEM", "Item", "000", 3, true},
        {"PRODUTO", "Produto", "", 16, false},
        {"QUANT", "Qt.Sol.", "#,##0.####", 0, true},
        {"UNIDADE", "Un.", "", 0, false},
        {"QUANTVD", "Quant.", "#,##0.####", 0, true},
        {"PERCPROM", "% Prom.", "##0.###%;;-", 0, true},
        {"VALORUNIT", "Unit. R$", "##,##0.00##", 0, true},
        {"VALORUNITLIQUIDO", "Unit./Líq. R$", "##,##0.00##", 0, true},
        {"VALORNORMAL", "Normal R$", "###,###,##0.00", 0, true},
        {"PDESCONTO", "Desc. %", "##0.###%", 0, true},
        {"VDESCONTO", "Desc. R$", "##,##0.00", 0, true},
        {"VALORTOTAL", "Total R$", "#,###,##0.00", 0, true},
        {"VALORLIQUIDO", "Líquido R$", "#,###,##0.00", 0, true},
        {"PACOTE", "Pacote", "00000", 0, true},
        {"PESOLIQ", "Peso Líq.", "#,##0.#", 0, true},
        {"PESOBRUTO", "Peso Bruto", "#,##0.#", 0, true},
        {"COMISSAO", "Comissão", "##0.###%", 0, true}};
    // Formats shared by the product fields: M has two fixed decimals, E up to four and P up to
    // three with a percent sign.
    static const char* const M = "###,##0.00";
    static const char* const E = ",0.####";
    static const char* const P = "#,##0.###%";
    static const std::vector<TCampoCatalogo> produtos = {
        {"CODIGO", "Código", "", 16, false},
        {"TIPO", "Tipo", "", 0, false},
        {"SITUACAO", "Sit.", "", 1, false},
        {"DESCRICAO", "Descrição", "", 60, false},
        {"PRIMREF", "Referência", "", 0, false},
        {"DESCRICAO_SECAO", "Seção", "", 40, false},
        {"UNIDADE", "Un.", "", 3, false},
        {"EMBALAGEM", "Embalagem", "", 10, false},
        {"QUANTDIV", "Quant. div.", E, 0, true},
        {"DESCRICAO_MARCA", "Marca", "", 20, false},
        {"NOME_FORNECEDOR", "Fornecedor", "", 30, false},
        {"ESTOQUEC", "Estoque", E, 0, true},
        {"PCOMPRA", "Preço de compra", M, 0, true},
        {"IMPOSTOS", "Impostos", P, 0, true},
        {"FRETE", "Frete", P, 0, true},
        {"OUTROS", "Outros", P, 0, true},
        {"DESCONTO", "Desconto", P, 0, true},
        {"PCUSTOR", "Custo de reposição", M, 0, true},
        {"PCUSTOG", "Custo gerencial", M, 0, true},
        {"DATAULTCOMPRA", "Última compra", "", 10, false},
        {"PVISTA", "Preço à vista", M, 0, true},
        {"DATAULTVENDA", "Última venda", "", 10, false},
        {"OBSERVACOES", "Observações", "", 0, false},
        {"PESOLIQ", "Peso líquido", E, 0, true},
        {"PESOBRUTO", "Peso bruto", E, 0, true},
        {"ESTOQUEMIN", "Estoque mínimo", E, 0, true},
        {"MARGLUCRO", "Margem de lucro", P, 0, true},
        {"ESTOQUEMAX", "Estoque máximo", E, 0, true},
        {"APLICACAO", "Aplicação", "", 20, false},
        {"LOCACAO", "Locação", "", 10, false},
        {"COMISSAO", "Comissão", "##0.##%", 0, true},
        {"COMISSAOP", "Comissão a prazo", "##0.##%", 0, true},
        {"TAMANHO", "Tamanho", "", 0, false},
        {"COLECAO", "Coleção", "", 0, false},
        {"TIPOPROM", "Tipo promoção", "", 0, false},
        {"PROMG", "Promoção geral", P, 0, true},
        {"PROMV", "Promoção à vista", P, 0, true},
        {"PROMP", "Promoção a prazo", P, 0, true},
        {"FRACIONADO", "Fracionado", "", 0, false},
        {"IPI", "IPI", P, 0, true},
        {"GENERO", "Gênero", "", 0, false},
        {"CODIGO_BARRAS", "Código de barras", "", 0, false},
        {"NCM", "NCM", "", 0, false},
        {"EX_IPI", "EX IPI", "", 0, false},
        {"LST", "LST", "", 0, false},
        {"CODIGO_COMBUSTIVEL", "Código combustível", "", 0, false},
        {"CEFEM", "CEFEM", "", 0, false},
        {"AGROTOXICO", "Agrotóxico", "", 0, false},
        {"PIS_CST", "CST PIS", "", 0, false},
        {"COFINS_CST", "CST COFINS", "", 0, false},
        {"IPI_CST", "CST IPI", "", 0, false},
        {"CSOSN", "CSOSN", "", 0, false},
        {"VACINA", "Vacina", "", 0, false}};
    // Any value but 0 means the products. Both lists are static, so pointers to their entries stay
    // valid for the life of the program.
    return Tabela == 0 ? itens : produtos;
}

namespace {
// Same rule as CatalogoCamposComprovante, 0 for sale items and the rest for products. The three
// must change together, or a field would be stored under the wrong table.
const char* tabelaCatalogo(int Tabela) { return Tabela == 0 ? "ITVENDA" : "PRODUTOS"; }
// These texts are also parsed: ResolverLinhaComprovante compares the part of a list line before
// the colon with them.
const char* rotuloTabela(int Tabela) { return Tabela == 0 ? "Itens de Venda" : "Produtos"; }
// The pointer leads into the static catalogue and is not to be freed; null means the name is not
// in that table's list.
const TCampoCatalogo* campoPorNome(int Tabela, std::string_view nome) {
    for (const TCampoCatalogo& c : CatalogoCamposComprovante(Tabela))
        if (nome == c.Nome) return &c;
    return nullptr;
}
// The match is exact, capitals and accents included, so the label must come back from the window
// just as ListarCamposDisponiveis gave it.
const TCampoCatalogo* campoPorRotulo(int Tabela, std::string_view rotulo) {
    for (const TCampoCatalogo& c : CatalogoCamposComprovante(Tabela))
        if (rotulo == c.Rotulo) return &c;
    return nullptr;
}
}  // namespace

// ---- Module ----------------------------------------------------------------------

TDMParametros::TDMParametros(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastroQUARV(AOwner, BancoDados, ModoInterno),
      FCampos(std::make_unique<TCamposComprovante>()),
      FInfoCNPJ(std::make_unique<net::TConsultaCNPJ>()) {
    SetName("DMParametros");
    db::TIBDataSet& t = TabelaPrincipal;
    // One array feeds the fields made here, the select in GetSQLPrincipal and the update
    // statements, so a column added to it reaches all three.
    for (const char* c : ColunasParametros) {
        int tamanho = 0;
        const TFieldType tipo = tipoColuna(c, tamanho);
        TField* f = AdicionarCampo(t, c, tipo, tamanho, c, std::string(c) == "EMPRESA" ? 1 : 0,
                                   std::string(c) == "EMPRESA" || std::string(c) == "ENDERECO" ||
                                       std::string(c) == "RECAUTOGEN");
        // "PA" is the alias GetSQLPrincipal gives the PARAMETROS table; the two must agree.
        f->Origin = std::string("PA.") + c;
    }
    t.FieldByName("NOMEEMPRESA")->SetDisplayLabel("Nome de fantasia");
    t.FieldByName("RAZAOSOCIAL")->SetDisplayLabel("Razão social / Nome");
    t.FieldByName("CNPJ")->SetDisplayLabel("CNPJ/CPF");
    t.FieldByName("INSCEST")->SetDisplayLabel("Inscrição estadual");
    t.FieldByName("IM")->SetDisplayLabel("Insc. municipal");
    // The 0 after the mask leaves the punctuation out of the value: the nine digits of
    // "99.9999.99-9" fill the column's size of 9.
    t.FieldByName("SUFRAMA")->EditMask = "99.9999.99-9;0;_";
    t.FieldByName("EMAIL")->SetDisplayLabel("E-mail");
    // Here the 1 keeps the colons in the text, so that it reads as a time.
    t.FieldByName("TEMPO_OCIOSIDADE")->EditMask = "!90:00:00;1;_";
    t.FieldByName("PADTRANSPVENDA")->SetDisplayLabel("Transportador");
    t.FieldByName("PADTRANSPVENDA")->DisplayFormat = "00000";
    t.FieldByName("FPV_PADRAO")->SetDisplayLabel("Forma de pagamento à vista");
    t.FieldByName("FPP_PADRAO")->SetDisplayLabel("Forma de pagamento a prazo");
    t.FieldByName("PDV_CLIENTE_PADRAO")->SetDisplayLabel("Cliente");
    t.FieldByName("PDV_PRAZO_PADRAO")->SetDisplayLabel("Prazo");
    // These descriptions come from the joined tables in GetSQLPrincipal. They are not in
    // ColunasParametros, so the update statements below do not try to write them.
    for (const char* c : {"NOME_TRANSPORTADOR", "PDV_NOME_CLIENTE_PADRAO", "PDV_DESCRICAO_PRAZO_PADRAO",
                          "FPV_PADRAO_SIGLA", "FPV_PADRAO_DESCRICAO", "FPP_PADRAO_SIGLA", "FPP_PADRAO_DESCRICAO"})
        AdicionarCampo(t, c, TFieldType::ftString, 120, c);
    DefinirSQLAtualizacao(t, "PARAMETROS",
                          std::vector<std::string>(std::begin(ColunasParametros), std::end(ColunasParametros)),
                          {"EMPRESA"});

    // The CNPJ is kept formatted and must be a valid CPF or CNPJ.
    TField* cnpj = t.FieldByName("CNPJ");
    // Formatting happens before the value is assigned, so the validation that follows and the
    // stored row both see the punctuated form.
    cnpj->OnSetText = [](TField& f, const std::string& texto) { f.SetAsString(FormatarCPFCNPJ(texto)); };
    cnpj->OnValidate = [](TField& f) {
        // A text without digits passes, so the number can be left blank; anything else must have
        // correct check digits.
        if (!rtl::OnlyDigits(f.AsString()).empty() && !CPFCNPJValido(f.AsString()))
            throw rtl::Exception(rtl::Format("%s inválido", {f.DisplayLabel()}));
    };
    // Commission by product takes the team out of the service commission.
    t.FieldByName("TIPOCOMI")->OnChange = [this](TField& f) {
        // Team commission for services (2) cannot go with commission by product ("P"). Choosing
        // "P" second moves 2 to 1 silently, while choosing 2 second is refused by the validation
        // below, so the pair does not arise from either side.
        TField* servicos = TabelaPrincipal.FieldByName("TIPO_COMISSAO_SERVICOS");
        if (rtl::Trim(f.AsString()) == "P" && servicos->AsInteger() == 2) {
            // While this flag is set the validation of the services field returns at once and
            // leaves the correction alone.
            FAjustandoComissao = true;
            try {
                servicos->SetAsInteger(1);
            } catch (...) {
                // The flag is cleared on failure too, or the services field would go unchecked for
                // as long as the module lives.
                FAjustandoComissao = false;
                throw;
            }
            FAjustandoComissao = false;
        }
    };
    t.FieldByName("TIPO_COMISSAO_SERVICOS")->OnValidate = [this](TField& f) {
        if (FAjustandoComissao) return;
        // The stored letter is trimmed before the comparison, so padding blanks do not hide a "P".
        if (f.AsInteger() == 2 && rtl::Trim(TabelaPrincipal.FieldByName("TIPOCOMI")->AsString()) == "P")
            throw rtl::Exception(
                "Não é possível definir comissão de serviços por equipe para tipo de comissão por produto");
    };
    // The look-up codes: an empty code clears the descriptions; another one
    // must exist (and the payment methods be active and of their kind).
    struct TGrupo {
        const char* Codigo;
        // Runs parallel to the columns of Sql: column 0 fills the first name, column 1 the second.
        // Both need the same count and order.
        std::vector<const char*> Descricoes;
        // Tested with TabelaExiste before Sql runs, because a database may lack the table and the
        // statement would then fail with a database error.
        const char* Tabela;
        const char* Sql;
        const char* Mensagem;
    };
    // Static because the handlers below keep references to these entries and run long after the
    // constructor has returned. The two payment entries differ in TIPO, so a code whose method has
    // TIPO 1 finds no row when typed into FPV_PADRAO and is refused.
    static const TGrupo grupos[] = {
        {"PADTRANSPVENDA", {"NOME_TRANSPORTADOR"}, "TRANSPORTADORES",
         "select P.NOME_RAZAOSOCIAL from TRANSPORTADORES T join PESSOAS P on P.CODIGO = T.CODIGO where T.CODIGO = "
         ":CODIGO",
         "%s '%s' não encontrado"},
        {"PDV_CLIENTE_PADRAO", {"PDV_NOME_CLIENTE_PADRAO"}, "CLIENTES",
         "select P.NOME_RAZAOSOCIAL from CLIENTES C join PESSOAS P on P.CODIGO = C.CODIGO where C.CODIGO = :CODIGO",
         "%s '%s' não encontrado"},
        {"PDV_PRAZO_PADRAO", {"PDV_DESCRICAO_PRAZO_PADRAO"}, "PRAZOS",
         "select DESCRICAO from PRAZOS where CODIGO = :CODIGO", "%s '%s' não encontrado"},
        {"FPV_PADRAO", {"FPV_PADRAO_SIGLA", "FPV_PADRAO_DESCRICAO"}, "FORMA_PAGAMENTO",
         "select SIGLA, DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO and SITUACAO = 1 and TIPO = 0",
         "%s '%s' não encontrada"},
        {"FPP_PADRAO", {"FPP_PADRAO_SIGLA", "FPP_PADRAO_DESCRICAO"}, "FORMA_PAGAMENTO",
         "select SIGLA, DESCRICAO from FORMA_PAGAMENTO where CODIGO = :CODIGO and SITUACAO = 1 and TIPO = 1",
         "%s '%s' não encontrada"}};
    for (const TGrupo& g : grupos) {
        t.FieldByName(g.Codigo)->OnValidate = [this, &g](TField& f) {
            std::vector<std::string> valores(g.Descricoes.size());
            // Null and 0 both mean that no code was chosen: the look-up is skipped and the blank
            // texts clear the descriptions.
            if (!f.IsNull() && f.AsInteger() != 0) {
                db::TIBDatabase* bd = TabelaPrincipal.Database();
                bool achou = false;
                // Without a connection or without the table nothing is found, so a non-zero code
                // is refused instead of being accepted unchecked.
                if (bd && TabelaExiste(*bd, g.Tabela))
                    ConsultarLinhas(
                        g.Sql, [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(f.AsInteger()); },
                        [&](db::TIBSQL& q) {
                            achou = true;
                            for (size_t i = 0; i < valores.size(); ++i)
                                valores[i] = q.Fields(static_cast<int>(i))->AsString();
                        },
                        bd);
                // Thrown before any description is touched, so a refused code leaves the texts of
                // the previous one in place.
                if (!achou) throw rtl::Exception(rtl::Format(g.Mensagem, {f.DisplayLabel(), f.AsString()}));
            }
            for (size_t i = 0; i < valores.size(); ++i)
                AtribuirSemOnChange(*TabelaPrincipal.FieldByName(g.Descricoes[i]), rtl::Variant(valores[i]));
        };
    }

    // The company's address.
    db::TIBDataSet& e = dstEnderecos;
    e.Name = "dstEnderecos";
    e.SetTransaction(&TRLocal);
    // Changes to the address are held back until the updates are applied, so leaving the edit
    // discards them.
    e.SetCachedUpdates(true);
    AdicionarCampo(e, "ID", TFieldType::ftInteger, 0, "ID", 1);
    AdicionarCampo(e, "LOGRADOURO", TFieldType::ftString, 60, "Logradouro", 0, true);
    AdicionarCampo(e, "NUMERO", TFieldType::ftString, 60, "Número");
    AdicionarCampo(e, "COMPLEMENTO", TFieldType::ftString, 60, "Complemento");
    AdicionarCampo(e, "BAIRRO", TFieldType::ftString, 60, "Bairro");
    // The 1 in the mask keeps the punctuation, and "99.999-999" fills the ten characters of the
    // field.
    AdicionarCampo(e, "CEP", TFieldType::ftFixedChar, 10, "CEP", 0, true)->EditMask = "99.999-999;1;_";
    AdicionarCampo(e, "CIDADE", TFieldType::ftInteger, 0, "Cidade", 0, true);
    AdicionarCampo(e, "NOME_CIDADE", TFieldType::ftString, 50, "Cidade", 0, true);
    AdicionarCampo(e, "UF", TFieldType::ftFixedChar, 2, "UF", 0, true);
    e.SelectSQL().SetText(
        "select EN.ID, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE, CI.CIDADE "
        "NOME_CIDADE, CI.UF\nfrom ENDERECOS EN\ninner join CIDADES CI on (CI.CODIGO = EN.CIDADE)\nwhere EN.ID = :ID");
    // NOME_CIDADE and UF belong to the joined CIDADES table and are left out of the columns
    // written.
    DefinirSQLAtualizacao(e, "ENDERECOS", {"BAIRRO", "CEP", "CIDADE", "COMPLEMENTO", "ID", "LOGRADOURO", "NUMERO"},
                          {"ID"});
    // The generator numbers a new address when it is appended; abrirEndereco reads that ID
    // straight afterwards to link the parameters row to it.
    e.GeneratorField.Generator = "GEN_ENDERECOS_ID";
    e.GeneratorField.Field = "ID";
    // City name and state follow the code wherever it is set: by hand, by PesquisarCidade or by
    // ConsultarCNPJ.
    e.FieldByName("CIDADE")->OnChange = [this](TField& f) {
        std::string nome, uf;
        if (db::TIBDatabase* bd = TabelaPrincipal.Database(); bd && !f.IsNull())
            ConsultarLinhas(
                "select CIDADE, UF from CIDADES where CODIGO = :C",
                [&](db::TIBSQL& q) { q.ParamByName("C")->SetAsInteger(f.AsInteger()); },
                [&](db::TIBSQL& q) {
                    nome = q.Fields(0)->AsString();
                    uf = q.Fields(1)->AsString();
                },
                bd);
        // Assigned whether or not a city was found, so a null or unknown code blanks the name and
        // state instead of leaving those of the former city.
        AtribuirSemOnChange(*dstEnderecos.FieldByName("NOME_CIDADE"), rtl::Variant(nome));
        AtribuirSemOnChange(*dstEnderecos.FieldByName("UF"), rtl::Variant(uf));
    };

    // A new row asks the stock-adjustment access code (cancelled: not
    // posted); every row takes the receipt layout.
    t.BeforePost = [this](TDataSet& d) {
        // Rows being edited keep the code they have; the question is asked for a row being
        // inserted.
        if (d.State() == db::TDataSetState::dsInsert) {
            d.FieldByName("SENHAAJUSTE")->SetAsString(JanelasCadastro().PedirNovoCodigoAcesso(Owner()));
        }
        // Changes to the receipt layout live in FCampos until this point. Alterar does the reverse
        // and loads them from ITENSCOMP.
        d.FieldByName("ITENSCOMP")->SetAsString(FCampos->Texto());
    };
    // A table in memory: its rows come from and go to configuration keys, through
    // CarregarComissaoQtd and GravarComissaoQtd. It takes no part in the module's transaction.
    cdsComissaoQtd.Name = "cdsComissaoQtd";
    cdsComissaoQtd.AddField("QUANTIDADE", TFieldType::ftFloat)->DisplayFormat = ",0.###";
    cdsComissaoQtd.AddField("COMISSAO", TFieldType::ftFloat)->DisplayFormat = ",0.###%";
}

// Defined here, where the types held by the unique_ptr members are complete, as their deletion
// needs.
TDMParametros::~TDMParametros() = default;

// AoAlterarBancoDados drops the object, so the reference must not be kept across a change of
// connection.
TParametros& TDMParametros::parametros() {
    // Made once per connection: each call of ParametrosDoModulo may make a new temporary one.
    if (!FParametros) FParametros = ParametrosDoModulo(*this, FParametrosTemp);
    return *FParametros;
}

// Builds the select from the column array plus the address, city and description columns. It is
// built again each time, as the tables present depend on the connection.
std::string TDMParametros::GetSQLPrincipal() {
    std::string sql = "select ";
    bool primeiro = true;
    for (const char* c : ColunasParametros) {
        sql += (primeiro ? "PA." : ", PA.") + std::string(c);
        primeiro = false;
    }
    db::TIBDatabase* bd = TabelaPrincipal.Database();
    // The connection is tested first because TabelaExiste itself runs a query.
    const bool formas = bd && bd->Connected() && TabelaExiste(*bd, "FORMA_PAGAMENTO");
    sql += ", EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, EN.CIDADE, CI.CIDADE NOME_CIDADE, CI.UF"
           ", PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR, PCP.NOME_RAZAOSOCIAL PDV_NOME_CLIENTE_PADRAO"
           ", PZ.DESCRICAO PDV_DESCRICAO_PRAZO_PADRAO";
    // Without the payment table the same four names are selected as nulls, so the fields made in
    // the constructor still find their columns.
    sql += formas ? ", FPV.SIGLA FPV_PADRAO_SIGLA, FPV.DESCRICAO FPV_PADRAO_DESCRICAO, FPP.SIGLA FPP_PADRAO_SIGLA, "
                    "FPP.DESCRICAO FPP_PADRAO_DESCRICAO"
                  : ", cast(null as varchar(10)) FPV_PADRAO_SIGLA, cast(null as varchar(60)) FPV_PADRAO_DESCRICAO"
                    ", cast(null as varchar(10)) FPP_PADRAO_SIGLA, cast(null as varchar(60)) FPP_PADRAO_DESCRICAO";
    // Left joins: a row without address, carrier, customer or term must still be returned, or it
    // would look as if no parameters existed and Alterar would start a new row.
    sql += "\nfrom PARAMETROS PA\nleft join ENDERECOS EN on (EN.ID = PA.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join PESSOAS PET on (PET.CODIGO = PA.PADTRANSPVENDA)\n"
           "left join PESSOAS PCP on (PCP.CODIGO = PA.PDV_CLIENTE_PADRAO)\n"
           "left join PRAZOS PZ on (PZ.CODIGO = PA.PDV_PRAZO_PADRAO)\n";
    // Added under the same condition as the FPV and FPP columns above; one without the other would
    // not be valid SQL.
    if (formas)
        sql += "left join FORMA_PAGAMENTO FPV on (FPV.CODIGO = PA.FPV_PADRAO)\n"
               "left join FORMA_PAGAMENTO FPP on (FPP.CODIGO = PA.FPP_PADRAO)\n";
    sql += "where PA.EMPRESA = 1";
    return sql;
}

void TDMParametros::GetDataSets(TADataSets& DataSets) {
    // The address stands before the parameters row, which carries the address's ID in ENDERECO.
    DataSets.clear();
    DataSets.push_back(&dstEnderecos);
    DataSets.push_back(&TabelaPrincipal);
}

void TDMParametros::ligarBanco(TDMCadastro* dm) {
    // Does nothing while the module or the connection is missing, so it can be called before
    // either exists.
    if (dm && FBancoDados) dm->SetBancoDados(FBancoDados);
}

void TDMParametros::paraTodosProfissionais(const std::function<void(TDMCadastro&)>& f) {
    // Missing modules are passed over, so this also works before DataModuleCreate has made them.
    for (TDMCadastro* dm : std::initializer_list<TDMCadastro*>{DMContabilista, DMAgronomo, DMVeterinario})
        if (dm) f(*dm);
}

void TDMParametros::DataModuleCreate() {
    TDMCadastroQUARV::DataModuleCreate();
    dstEnderecos.SetDatabase(TabelaPrincipal.Database());
    // Owned by this module and placed on its connection, so their lifetime ends with it and they
    // read the same database.
    DMContabilista = ui::New<TDMContabilista>(this, FBancoDados, true);
    DMAgronomo = ui::New<TDMAgronomo>(this, FBancoDados, true);
    DMVeterinario = ui::New<TDMVeterinario>(this, FBancoDados, true);
    DMCidades = ui::New<TDMCidades>(this, FBancoDados, true);
    // The table in memory must exist before CarregarComissaoQtd empties and fills it.
    cdsComissaoQtd.CreateDataSet();
    // The keys are read from the database, so without a connection the table stays empty until
    // AoAlterarBancoDados loads it.
    if (TabelaPrincipal.Database() && TabelaPrincipal.Database()->Connected()) CarregarComissaoQtd();
}

void TDMParametros::AoAlterarBancoDados() {
    TDMCadastroQUARV::AoAlterarBancoDados();
    // The parameters object was made for the old connection; clearing both members makes
    // parametros() build another at the next use.
    FParametrosTemp.reset();
    FParametros = nullptr;
    // Closed before it is moved, since its rows belong to the old connection.
    dstEnderecos.Close();
    dstEnderecos.SetDatabase(TabelaPrincipal.Database());
    paraTodosProfissionais([this](TDMCadastro& dm) { ligarBanco(&dm); });
    ligarBanco(DMCidades);
    // The table is inactive until DataModuleCreate has run, so a connection set earlier does not
    // try to load into it.
    if (cdsComissaoQtd.Active()) CarregarComissaoQtd();
}

void TDMParametros::DataModuleDestroy() {
    // The layout's items are released before the base class takes the module down.
    FCampos->Limpa();
    TDMCadastroQUARV::DataModuleDestroy();
}

// Brings the parameters and what hangs on them into edit together. The order matters: the row
// first, then the address, which looks at the row's state, then the professionals and the layout.
void TDMParametros::Alterar() {
    if (!TabelaPrincipal.Active()) {
        TabelaPrincipal.SelectSQL().SetText(GetSQLPrincipal());
        TabelaPrincipal.Open();
    }
    // A database without a parameters row yet gets a new one with default values, so the caller
    // need not tell the two cases apart.
    if (TabelaPrincipal.IsEmpty())
        Novo();
    else
        TabelaPrincipal.Edit();
    // Needs the main row in edit: a missing address is appended and its ID written into the row.
    abrirEndereco();
    aplicarMascarasTelefone();
    paraTodosProfissionais([](TDMCadastro& dm) { dm.Alterar(); });
    // Replaces the layout in memory with the row's, so unsaved changes of an earlier edit do not
    // carry over.
    FCampos->Carrega(TabelaPrincipal.FieldByName("ITENSCOMP")->AsString());
}

void TDMParametros::Desistir(bool Manter) {
    // Forgets a certificate waiting for the save, so a later save cannot store it. One installed
    // in the station's store was put there when chosen and is not taken out here.
    FCertificadoEscolhido = {};
    paraTodosProfissionais([](TDMCadastro& dm) {
        if (dm.EmEdicao()) dm.Desistir();
    });
    TDMCadastroQUARV::Desistir(Manter);
    // abrirEndereco opens it again at the next edit, so discarded changes cannot reappear.
    dstEnderecos.Close();
}

// Saves the professionals before the main row, so that a failure in one of them stops the save
// while the parameters are still in edit.
void TDMParametros::AntesGravar(bool& Cancelar) {
    TDMCadastroQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // Written out instead of using paraTodosProfissionais, because the first failure has to end
    // the whole method.
    for (TDMCadastro* dm : std::initializer_list<TDMCadastro*>{DMContabilista, DMAgronomo, DMVeterinario}) {
        if (!dm || !dm->EmEdicao()) continue;
        // An empty person is dropped by its module without a word: no failure.
        if (!dm->Gravar() && !dm->GravacaoCancelada()) {
            // Modules saved before the failing one have left edit. If the first saves and the
            // second fails, the first is reopened here, so the window can go on editing all of
            // them and the next attempt saves them again.
            paraTodosProfissionais([](TDMCadastro& p) {
                if (!p.EmEdicao()) p.Alterar();
            });
            Cancelar = true;
            return;
        }
    }
}

void TDMParametros::AntesConfirmar() {
    TDMCadastroQUARV::AntesConfirmar();
    // The chosen certificate file is committed with the row, or not at all.
    if (FCertificadoEscolhido.Pendente && FCertificadoEscolhido.Biblioteca == biOpenSSL) {
        // The certificate is written within TRLocal, after pointing DMBinario at this module's
        // database. With another library there is nothing to do here, because EscolherCertificado
        // has already installed the file.
        DMBinario().SetDatabase(TabelaPrincipal.Database());
        DMBinario().GuardarConteudo(FCertificadoEscolhido.Bytes, "CERT_A1", TRLocal);
    }
}

// Runs once the row is saved and writes what lives outside it.
void TDMParametros::AposGravar() {
    TDMCadastroQUARV::AposGravar();
    if (FCertificadoEscolhido.Pendente) {
        // The expiry date is recorded for both kinds of library, unlike the file itself.
        TParametros& par = parametros();
        // (A certificate of the user's store was installed when chosen.)
        par.SetValidadeCertificadoDigitalNfe(FCertificadoEscolhido.Validade);
        // Cleared so that the next save does not store the same certificate again.
        FCertificadoEscolhido = {};
    }
    // The keys follow the row: written only once it is saved.
    GravarComissaoQtd();
    // The modules that keep the parameters they read read them again.
    ParametrosAlterados();
}

void TDMParametros::PostarDataSets() {
    // By now AntesGravar has saved the professionals and they are out of edit. If posting fails,
    // they are put back into edit to match the main row, and the error goes on to the caller.
    try {
        TDMCadastroQUARV::PostarDataSets();
    } catch (...) {
        paraTodosProfissionais([](TDMCadastro& p) {
            if (!p.EmEdicao()) p.Alterar();
        });
        throw;
    }
}

void TDMParametros::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalNewRecord(DataSet);
    // Assigned through the fields, so their handlers run as they would for typed values.
    for (const auto& [campo, valor] : valoresNovaLinha()) DataSet.FieldByName(campo)->SetAsVariant(valor);
    // Appends the company's address and puts its generated ID in ENDERECO, which has no default
    // among the values above.
    abrirEndereco();
    aplicarMascarasTelefone();
    // The format gives the key "balanca.1.permitir_venda_unidade_maior_1". It is a configuration
    // entry, not a column of the row.
    GravarConfiguracao(rtl::Format("balanca.%d.permitir_venda_unidade_maior_1", {1}), TipoConfigBooleano,
                       rtl::Variant(1), TabelaPrincipal.Database());
}

void TDMParametros::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastroQUARV::TabelaPrincipalAfterScroll(DataSet);
    // Movement of the table during a save must not close the address that is being saved with it.
    if (FGravando) return;
    // The address shown is already the row's: leaving it open keeps changes typed into it.
    if (dstEnderecos.Active() && !dstEnderecos.IsEmpty() &&
        dstEnderecos.FieldByName("ID")->AsInteger() == TabelaPrincipal.FieldByName("ENDERECO")->AsInteger())
        return;
    // Another row's address is just closed here. abrirEndereco opens the right one when it is
    // needed.
    if (dstEnderecos.Active()) dstEnderecos.Close();
    aplicarMascarasTelefone();
}

// Makes the open address match ENDERECO, creating one when there is none. With ENDERECO null, ID 0
// is asked for and no row comes back, so an address is appended and, if the generator gives 57,
// ENDERECO becomes 57.
void TDMParametros::abrirEndereco() {
    TField* endereco = TabelaPrincipal.FieldByName("ENDERECO");
    // Opens again just when the address is closed, empty or another one, because reopening would
    // lose unsaved changes.
    if (!dstEnderecos.Active() || dstEnderecos.IsEmpty() ||
        dstEnderecos.FieldByName("ID")->AsInteger() != endereco->AsInteger()) {
        dstEnderecos.Close();
        dstEnderecos.SetDatabase(TabelaPrincipal.Database());
        dstEnderecos.ParamByName("ID")->SetAsInteger(endereco->IsNull() ? 0 : endereco->AsInteger());
        dstEnderecos.Open();
    }
    if (dstEnderecos.IsEmpty()) {
        dstEnderecos.Append();
        // Links the row to the new address, so the parameters table must be in edit or insert when
        // this point is reached.
        endereco->SetAsInteger(dstEnderecos.FieldByName("ID")->AsInteger());
    } else if (!db::InEditModes(dstEnderecos.State()) && db::InEditModes(TabelaPrincipal.State())) {
        // An existing address follows the main row: it enters edit only while that row is being
        // edited, and viewing alone leaves it untouched.
        dstEnderecos.Edit();
    }
}

void TDMParametros::aplicarMascarasTelefone() {
    for (const char* nome : {"TELEFONE", "FAX"}) {
        TField* f = TabelaPrincipal.FieldByName(nome);
        std::string mascara;
        // The mask depends on the number held, so it has to be worked out again after the row or
        // its number changes. With the table closed an empty text is used, since there is no value
        // to read.
        MascaraTelefone(TabelaPrincipal, TabelaPrincipal.Active() ? f->AsString() : std::string(), mascara);
        f->EditMask = mascara;
    }
}

void TDMParametros::PesquisarCidade() {
    // Outside an edit the chosen code would have nowhere to go, so the search is not even opened.
    if (!db::InEditModes(dstEnderecos.State())) return;
    ligarBanco(DMCidades);
    // Setting the code is enough: the field's OnChange fetches the name and state.
    if (DMCidades->Pesquisar())
        dstEnderecos.FieldByName("CIDADE")->SetAsInteger(DMCidades->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

namespace {
// Opens a register's search on the module's connection and writes the chosen
// code into the field.
template <class T>
void pesquisarCodigo(TDMParametros& dm, const char* campo) {
    // Tested before the register is made, so a call outside an edit costs nothing.
    if (!db::InEditModes(dm.TabelaPrincipal.State())) return;
    // Made without an owner, so this function must free it on each way out.
    T* registro = ui::New<T>(nullptr, dm.TabelaPrincipal.Database(), true);
    try {
        // Assigning the code runs the field's validation, which looks up the description and
        // throws if the code is refused; that is why the register is also freed in the catch.
        if (registro->Pesquisar() && !registro->TabelaPrincipal.IsEmpty())
            dm.TabelaPrincipal.FieldByName(campo)->SetAsInteger(
                registro->TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
    } catch (...) {
        ui::Free(registro);
        throw;
    }
    ui::Free(registro);
}
}  // namespace

void TDMParametros::PesquisarTransportador() { pesquisarCodigo<TDMTransportadores>(*this, "PADTRANSPVENDA"); }
void TDMParametros::PesquisarClientePDV() { pesquisarCodigo<TDMClientes>(*this, "PDV_CLIENTE_PADRAO"); }
void TDMParametros::PesquisarPrazoPDV() { pesquisarCodigo<TDMPrazos>(*this, "PDV_PRAZO_PADRAO"); }

// ---- Receipt layout ---------------------------------------------------------------

void TDMParametros::ListarCamposDisponiveis(rtl::TStringList& Lista, int Tabela) {
    // The labels go in catalogue order. The window hands a label back to
    // AdicionarCampoComprovante, which finds the field by it.
    Lista.Clear();
    for (const TCampoCatalogo& c : CatalogoCamposComprovante(Tabela)) Lista.Add(c.Rotulo);
}

void TDMParametros::ListarCamposComprovante(rtl::TStringList& Lista) {
    Lista.Clear();
    for (const RCamposComprovante& item : FCampos->Itens()) {
        // "ITVENDA.QUANTVD" gives "ITVENDA"; an origin without a dot is taken whole. Quotes are
        // removed next, so quoted table names match as well.
        std::string tabela = item.Origin.substr(0, item.Origin.find('.'));
        tabela = rtl::StringReplace(tabela, "\"", "", rtl::rfReplaceAll);
        // The table is told by its name; -1 marks one outside the catalogue.
        int t = tabela == "ITVENDA" ? 0 : tabela == "PRODUTOS" ? 1 : -1;
        const TCampoCatalogo* c = t < 0 ? nullptr : campoPorNome(t, item.NomeCampo);
        // An item the catalogue does not know is shown by its raw origin. It is not hidden, so the
        // list keeps one line for each stored item. ResolverLinhaComprovante gives no name for
        // such a line, so it cannot be removed through the list.
        if (t < 0 || !c)
            Lista.Add(item.Origin);
        else
            Lista.Add(std::string(t == 0 ? "Itens de Venda:" : "Produtos:") + c->Rotulo);
    }
}

void TDMParametros::AdicionarCampoComprovante(const std::string& Selecionado, rtl::TStringList& Imprimir, int Tabela,
                                              const std::string& RotuloTabela) {
    // A label that is not in this table's catalogue adds nothing, neither to the layout nor to the
    // list.
    const TCampoCatalogo* c = campoPorRotulo(Tabela, Selecionado);
    if (!c) return;
    RCamposComprovante item;
    item.Descricao = c->Rotulo;
    // For table 0 and the label "Quant." the origin becomes "ITVENDA.QUANTVD", the form
    // ListarCamposComprovante takes apart again.
    item.Origin = std::string(tabelaCatalogo(Tabela)) + "." + c->Nome;
    item.NomeCampo = c->Nome;
    // Text fields get no mask, whatever the catalogue holds for them.
    item.Mascara = c->Numerico ? c->Formato : "";
    item.Tamanho = c->Largura;
    item.Totalizar = 0;
    FCampos->Inclui(item);
    // RotuloTabela must be the text rotuloTabela gives for the same table, or this line could not
    // be turned back into a field later.
    Imprimir.Add(RotuloTabela + ":" + c->Rotulo);
}

// Turns a line of the list back into a column name: "Itens de Venda:Quant." gives "QUANTVD". A
// line without a colon, or with an unknown table or label, gives an empty string, which callers
// take as "not a catalogue field".
std::string TDMParametros::ResolverLinhaComprovante(const std::string& Linha) {
    const size_t p = Linha.find(':');
    if (p == std::string::npos) return {};
    const std::string tabela = Linha.substr(0, p), rotulo = Linha.substr(p + 1);
    // The label is looked up only in the table named before the colon, because some labels, such
    // as "Comissão", occur in both.
    for (int t : {0, 1})
        if (tabela == rotuloTabela(t))
            if (const TCampoCatalogo* c = campoPorRotulo(t, rotulo)) return c->Nome;
    return {};
}

void TDMParametros::RemoverCampoComprovante(rtl::TStringList& Imprimir, int Selecionado) {
    if (Selecionado < 0 || Selecionado >= Imprimir.Count()) return;
    // The name is resolved before anything is removed. A line that cannot be resolved stays in
    // both the list and the layout, so the two do not drift apart.
    const std::string nome = ResolverLinhaComprovante(Imprimir[Selecionado]);
    if (nome.empty()) return;
    FCampos->Exclui(nome);
    Imprimir.Delete(Selecionado);
}

bool TDMParametros::CampoComprovanteTotalizado(const rtl::TStringList& Imprimir, int Selecionado) {
    // No selection (-1) counts as not totalled, whereas setting the flag without a selection is an
    // error.
    if (Selecionado < 0 || Selecionado >= Imprimir.Count()) return false;
    PCamposComprovante item = FCampos->Pesquisa(ResolverLinhaComprovante(Imprimir[Selecionado]));
    return item && item->Totalizar != 0;
}

// Returns the state the field really has afterwards, so the window can set its tick box from the
// answer.
bool TDMParametros::SetCampoComprovanteTotalizado(const rtl::TStringList& Imprimir, int Selecionado, bool Valor) {
    if (Selecionado < 0 || Selecionado >= Imprimir.Count()) throw rtl::Exception("Não há item selecionado");
    const std::string nome = ResolverLinhaComprovante(Imprimir[Selecionado]);
    PCamposComprovante item = nome.empty() ? nullptr : FCampos->Pesquisa(nome);
    // There is no item to change: the opposite of what was asked is returned, telling the caller
    // that the request did not take effect.
    if (!item) return !Valor;
    item->Totalizar = Valor ? 1 : 0;
    item->Linha.clear();
    return Valor;
}

// The CNPJ may change as long as none of the document tables holds a record. The answer comes from
// one query made of one term for each table present.
bool TDMParametros::PermiteAlterarCNPJ() {
    db::TIBDatabase* bd = TabelaPrincipal.Database();
    // Without a connection there are no documents to protect, so the change is allowed.
    if (!bd || !bd->Connected()) return true;
    std::string termos;
    for (const auto& [tabela, chave] : TabelasDocumentos) {
        // Naming a table the database lacks would make the whole statement fail, so it is left
        // out.
        if (!TabelaExiste(*bd, tabela)) continue;
        // A term reads, for example, iif(exists(select ID from MANIFESTO where ID > 0), 1, 0), and
        // gives 1 as soon as one record is found.
        termos += (termos.empty() ? "" : ",\n") + std::string("iif(exists(select ") + chave + " from " + tabela +
                  " where " + chave + " > 0), 1, 0)";
    }
    if (termos.empty()) return true;
    // The largest term is "0" just when every table looked at is empty; one record in a single
    // table gives "1" and blocks the change. RDB$DATABASE has exactly one row, so the answer is
    // one value.
    return valorUnico(*bd, "select maxvalue(" + termos + ", 0) from RDB$DATABASE") == "0";
}

// Changes the row in edit alone, so the picture goes with the save and comes back if the edit is
// given up.
void TDMParametros::LimparImagemFundo() {
    if (db::InEditModes(TabelaPrincipal.State())) TabelaPrincipal.FieldByName("WALLPAPER")->Clear();
}

// ---- Commission by quantity -----------------------------------------------------------

void TDMParametros::CarregarComissaoQtd() {
    db::TIBDatabase* bd = TabelaPrincipal.Database();
    // Emptied first, because this also runs after a change of connection and would otherwise add
    // the new rows to the old ones.
    cdsComissaoQtd.EmptyDataSet();
    const std::string prefixo = "parametros.comissao.comissaoqtd.";
    std::string texto;
    LerConfiguracao(prefixo + "reccount", "0", true, texto, bd, TipoConfigInteiro);
    // A count that is not a number is read as 0 and gives an empty table.
    const int n = rtl::StrToIntDef(texto, 0);
    // Records are numbered from 1: with a count of 2 the keys read are "rec1" and "rec2", each
    // with ".quantidade" and ".comissao".
    for (int i = 1; i <= n; ++i) {
        std::string q, c;
        LerConfiguracao(prefixo + "rec" + std::to_string(i) + ".quantidade", "0", true, q, bd);
        LerConfiguracao(prefixo + "rec" + std::to_string(i) + ".comissao", "0", true, c, bd);
        // A value that cannot be read becomes 0, so one bad key does not stop the remaining rows
        // from loading.
        auto numero = [](const std::string& s) {
            try {
                return TextoConfiguracaoParaDecimal(s);
            } catch (const rtl::Exception&) {
                return 0.0;
            }
        };
        cdsComissaoQtd.Append();
        cdsComissaoQtd.FieldByName("QUANTIDADE")->SetAsFloat(numero(q));
        cdsComissaoQtd.FieldByName("COMISSAO")->SetAsFloat(numero(c));
        cdsComissaoQtd.Post();
    }
    // Appending leaves the cursor on the last row; the grid should start at the first.
    cdsComissaoQtd.First();
}

void TDMParametros::GravarComissaoQtd() {
    db::TIBDatabase* bd = TabelaPrincipal.Database();
    // A row still being typed is posted first, or it would be missing from the count and from the
    // loop.
    if (db::InEditModes(cdsComissaoQtd.State())) cdsComissaoQtd.Post();
    const std::string prefixo = "parametros.comissao.comissaoqtd.";
    // The count decides how much is read back. After going from five rows to three, nothing here
    // removes the keys of "rec4" and "rec5", but CarregarComissaoQtd stops at 3 and does not see
    // them.
    GravarConfiguracao(prefixo + "reccount", TipoConfigInteiro, rtl::Variant(cdsComissaoQtd.RecordCount()), bd, false,
                       rtl::Variant(0));
    // Rows are numbered anew in their present order, so a deleted row leaves no gap that the
    // loading loop would read as zeros.
    int n = 0;
    cdsComissaoQtd.First();
    while (!cdsComissaoQtd.Eof()) {
        ++n;
        GravarConfiguracao(prefixo + "rec" + std::to_string(n) + ".quantidade", TipoConfigDecimal,
                           rtl::Variant(cdsComissaoQtd.FieldByName("QUANTIDADE")->AsFloat()), bd, false,
                           rtl::Variant(0));
        GravarConfiguracao(prefixo + "rec" + std::to_string(n) + ".comissao", TipoConfigDecimal,
                           rtl::Variant(cdsComissaoQtd.FieldByName("COMISSAO")->AsFloat()), bd, false,
                           rtl::Variant(0));
        cdsComissaoQtd.Next();
    }
    cdsComissaoQtd.First();
}

// ---- Certificate ---------------------------------------------------------------------

namespace {

// A common name can carry a zero byte, which std::string keeps; the text is cut there so that the
// message built from it is not cut short.
std::string cnFormatado(const xml::TCertificado& c) {
    std::string cn = c.CommonName();
    const size_t nul = cn.find('\0');
    return nul == std::string::npos ? cn : cn.substr(0, nul);
}

// The certificate of the station's file (library 0): the serial number
// given must be the file's.
// The certificate read from the station (its bytes, and the file they came
// from), held to the serial number on screen.
xml::TCertificado certificadoEstacao(const std::string& arquivo, const std::string& dados,
                                     const std::string& NumeroSerie, const std::string& Senha,
                                     std::string* bytes = nullptr) {
    // An empty content means that neither the store nor the station's file gave a certificate, and
    // is reported as such instead of as a damaged file.
    if (dados.empty()) throw rtl::Exception("Nenhum arquivo de certificado digital definido nesta estação.");
    xml::TCertificado c = xml::TCertificado::CarregarDados(dados, Senha);
    // An empty serial number accepts whichever certificate was found. Otherwise the comparison
    // ignores capitals, as serial numbers may be written either way.
    if (!NumeroSerie.empty() && !rtl::SameText(c.NumeroSerie(), NumeroSerie))
        throw rtl::Exception(rtl::Format(
            "O certificado do arquivo '%s' (nº de série %s) não é o certificado informado (nº de série %s).",
            {arquivo, c.NumeroSerie(), NumeroSerie}));
    // Handed out after the checks, so the caller does not receive the bytes of a certificate that
    // was refused.
    if (bytes) *bytes = dados;
    return c;
}

// Its end on the shop's clock (a certificate ends at an instant in UTC).
std::string resumo(const xml::TCertificado& c, db::TIBDatabase* bd) {
    // The "\\n" pairs are two plain characters, a backslash and an n, which the replacement below
    // turns into line breaks once the values are in place.
    const std::string modelo =
        "Informações do certificado digital:\\n\\nNº de série: %s\\nCN: %s\\n%s: %s\\nValidade: %s\\n\\n"
        "Biblioteca: %s";
    // An e-CPF (a producer's, a professional's) shows its holder's CPF.
    const bool cpf = c.CNPJ().empty() && !c.CPF().empty();
    return rtl::StringReplace(
        rtl::Format(modelo, {c.NumeroSerie(), cnFormatado(c), std::string(cpf ? "CPF" : "CNPJ"),
                             FormatarCPFCNPJ(c.Documento()),
                             rtl::DateTimeToStr(NoRelogioLoja(c.ValidoAte(), bd)), std::string("OpenSSL")}),
        "\\n", "\r\n", rtl::rfReplaceAll);
}

}  // namespace

// Asks for the file and its password, shows the certificate and, once confirmed, stores it or
// keeps it for the save. The answer is "serial|password", or an empty string when the user gives
// up at any of the three questions.
std::string TDMParametros::EscolherCertificado(int Biblioteca) {
    TParametros& par = parametros();
    ui::TOpenDialog dialogo;
    dialogo.DefaultExt = "pfx";
    dialogo.Filter = "Certificado digital (*.pfx)|*.pfx|Todos os arquivos (*.*)|*.*";
    dialogo.Title = "Selecione o arquivo do certificado digital";
    if (!dialogo.Execute()) return {};
    // The stored password is offered as the starting value, so renewing with the same one needs no
    // typing.
    std::string senha = par.GetSenhaCertificado();
    if (!ui::PasswordQuery("Certificado digital", "Informe a senha", senha)) return {};
    const std::string bytes = rtl::ReadFileBytes(dialogo.FileName);
    // Opening the certificate here proves the password and the file before anything is stored; a
    // failure leaves by exception with nothing changed.
    const xml::TCertificado c = xml::TCertificado::CarregarDados(bytes, senha);
    if (!Confirmar(resumo(c, TabelaPrincipal.Database()) + "\r\n\r\nConfirma o carregamento do arquivo?")) return {};
    // In an edit the file goes with the row (and the password the form
    // stores with it): a cancel leaves the stored certificate as it was.
    const bool comALinha = EmEdicao();
    if (Biblioteca == biOpenSSL) {
        TDMBinario& binario = DMBinario();
        binario.SetDatabase(TabelaPrincipal.Database());
        // "Arquivo já carregado" ends the operation with its message.
        if (comALinha) {
            // During an edit the content is just compared with the stored one. Storing it waits
            // for AntesConfirmar, which runs in the row's transaction.
            if (binario.ConteudoCarregado(bytes)) throw rtl::Exception("Arquivo já carregado");
        } else if (!binario.CarregarArquivo(dialogo.FileName, "CERT_A1", true)) {
            // Ends the operation without a further message.
            rtl::Abort();
        }
    } else {
        // The station's store: the file is installed there at once, as a
        // store takes a certificate (the row names it by its serial number),
        // for every account of the station; one that cannot be kept there
        // says so, and where a certificate can be kept instead, before
        // anything is changed; an account outside the group is told that it
        // keeps it for itself alone.
        if (const std::string aviso = InstalarCertificadoEstacao(c.NumeroSerie(), bytes); !aviso.empty())
            ui::MessageDlg(aviso, ui::mtWarning, ui::mbOK);
    }
    // The bytes are kept, not just the path, so the save does not depend on the file still being
    // there. Outside an edit there is no later save to wait for, so the expiry date is written at
    // once.
    if (comALinha) FCertificadoEscolhido = {true, Biblioteca, dialogo.FileName, bytes, c.ValidoAte()};
    else par.SetValidadeCertificadoDigitalNfe(c.ValidoAte());
    // The serial number comes first and the password follows the bar exactly as typed.
    return c.NumeroSerie() + "|" + senha;
}

// A certificate chosen but not yet saved comes before the stored one, so the summary and the
// service checks test what the user has just picked.
std::string TDMParametros::certificadoA1() {
    if (FCertificadoEscolhido.Pendente && FCertificadoEscolhido.Biblioteca == biOpenSSL)
        return FCertificadoEscolhido.Bytes;
    // LerCertificadoA1 reads from whatever database is set, so it is set to this module's
    // beforehand.
    DMBinario().SetDatabase(TabelaPrincipal.Database());
    return LerCertificadoA1();
}

// Looks in three places in turn: the certificate just chosen, the store by its serial number, then
// the file set for the station. Origem receives where the data came from, for use in the error
// message.
std::string TDMParametros::dadosCertificadoEstacao(const std::string& NumeroSerie, std::string& Origem) {
    if (FCertificadoEscolhido.Pendente && FCertificadoEscolhido.Biblioteca != biOpenSSL) {
        Origem = FCertificadoEscolhido.Arquivo;
        return FCertificadoEscolhido.Bytes;
    }
    // The serial number on screen, in the station's store, else the
    // station's file of before.
    std::string dados = DadosCertificado(NumeroSerie, &Origem);
    if (!dados.empty()) return dados;
    Origem = rtl::ToNativePath(rtl::Trim(parametros().GetArquivoCertificadoEstacao()));
    // An unset path or a missing file gives an empty string instead of an error;
    // certificadoEstacao turns that into its own message.
    return !Origem.empty() && rtl::FileExists(Origem) ? rtl::ReadFileBytes(Origem) : std::string();
}

std::string TDMParametros::ResumoCertificado(int Biblioteca, const std::string& NumeroSerie,
                                             const std::string& Senha) {
    if (Biblioteca == biOpenSSL)
        return resumo(xml::TCertificado::CarregarDados(certificadoA1(), Senha), TabelaPrincipal.Database());
    std::string origem;
    // Kept as a separate statement: this call fills origem, and inside the call below the order in
    // which arguments are evaluated would not be certain.
    const std::string dados = dadosCertificadoEstacao(NumeroSerie, origem);
    return resumo(certificadoEstacao(origem, dados, NumeroSerie, Senha), TabelaPrincipal.Database());
}

// The text is made by ResumoCertificado, which can thus be used without a message box. A wrong
// password or serial number throws before the box appears.
void TDMParametros::MostrarInformacoesCertificado(int Biblioteca, const std::string& NumeroSerie,
                                                  const std::string& Senha) {
    ui::MessageDlg(ResumoCertificado(Biblioteca, NumeroSerie, Senha), ui::mtInformation, ui::mbOK);
}

// Gathers what a service check needs, including the certificate's bytes, so the fiscal service
// does not have to know where certificates are kept.
TConfiguracaoConsultaServico TDMParametros::configuracaoServico(int Biblioteca, int TipoSSL, bool Producao,
                                                               const std::string& UF, const std::string& Senha,
                                                               const std::string& NumeroSerie) {
    TConfiguracaoConsultaServico c;
    c.Biblioteca = Biblioteca;
    c.TipoSSL = TipoSSL;
    c.Producao = Producao;
    c.UF = UF;
    c.Senha = Senha;
    c.NumeroSerie = NumeroSerie;
    if (Biblioteca == biOpenSSL) c.Certificado = certificadoA1();
    else {
        std::string origem;
        const std::string dados = dadosCertificadoEstacao(NumeroSerie, origem);
        // The certificate returned is not used. The call is made for its checks on password and
        // serial number, and to fill c.Certificado once they pass.
        certificadoEstacao(origem, dados, NumeroSerie, Senha, &c.Certificado);
    }
    return c;
}

// The answer is both shown and returned. Errors leave as exceptions before the box is shown.
std::string TDMParametros::ConsultarServicoNFe(int Biblioteca, int TipoSSL, bool Producao, const std::string& UF,
                                               const std::string& Senha, const std::string& NumeroSerie) {
    // Said before the certificate is read.
    if (!TRegistroServicosFiscais::Disponivel()) ServicoIndisponivel("Consulta do serviço da NF-e");
    const std::string resposta = servicosFiscais().ConsultarServicoNFe(
        configuracaoServico(Biblioteca, TipoSSL, Producao, UF, Senha, NumeroSerie));
    ui::MessageDlg(resposta, ui::mtInformation, ui::mbOK);
    return resposta;
}

std::string TDMParametros::ConsultarServicoCTe(int Biblioteca, int TipoSSL, bool Producao, const std::string& UF,
                                               const std::string& Senha, const std::string& NumeroSerie) {
    // As for the NF-e, availability comes first: reading the certificate could fail with an error
    // that hides the real reason.
    if (!TRegistroServicosFiscais::Disponivel()) ServicoIndisponivel("Consulta do serviço do CT-e");
    const std::string resposta = servicosFiscais().ConsultarServicoCTe(
        configuracaoServico(Biblioteca, TipoSSL, Producao, UF, Senha, NumeroSerie));
    ui::MessageDlg(resposta, ui::mtInformation, ui::mbOK);
    return resposta;
}

// ---- Company look-up --------------------------------------------------------------

void TDMParametros::ConsultarCNPJ(const std::string& CNPJ) {
    std::string digitos = rtl::OnlyDigits(CNPJ);
    // Eleven digits are refused even when they form a valid CPF, since the look-up takes companies
    // alone. An empty number passes and is handed on as it is.
    if (!digitos.empty() && (digitos.size() < 14 || !CPFCNPJValido(digitos))) throw rtl::Exception("CNPJ inválido");
    // The answer is written into the row, so without an edit the services are not called.
    if (!db::InEditModes(TabelaPrincipal.State())) return;
    TParametros& par = parametros();
    net::TConsultaCNPJ& info = *FInfoCNPJ;
    // Set at each call, so addresses changed in the parameters take effect without making the
    // module again.
    info.SetUrlBase(net::cwsCNPJWS, par.GetURLConsultaCNPJWS());
    info.SetUrlBase(net::cwsReceitaWS, par.GetURLConsultaReceitaWS());
    net::TDadosCNPJ dados;
    // No answer leaves the row and the address as they were.
    if (!ConsultarDadosCNPJ(info, digitos, dados)) return;
    // What the answer left out keeps what the register holds.
    db::TIBDataSet& t = TabelaPrincipal;
    AtribuirSeInformado(*t.FieldByName("RAZAOSOCIAL"), dados.RazaoSocial);
    AtribuirSeInformado(*t.FieldByName("NOMEEMPRESA"), dados.Fantasia);
    // Makes sure there is an address row in edit before the values below are assigned to it.
    abrirEndereco();
    AtribuirSeInformado(*dstEnderecos.FieldByName("LOGRADOURO"), dados.Logradouro);
    AtribuirSeInformado(*dstEnderecos.FieldByName("NUMERO"), dados.Numero);
    AtribuirSeInformado(*dstEnderecos.FieldByName("COMPLEMENTO"), dados.Complemento);
    AtribuirSeInformado(*dstEnderecos.FieldByName("BAIRRO"), dados.Bairro);
    // The digits are taken out and masked again, so "01310-100" and "01310100" both end as
    // "01.310-100", the form the field keeps.
    if (!rtl::OnlyDigits(dados.CEP).empty())
        dstEnderecos.FieldByName("CEP")->SetAsString(ui::FormatMaskText("99.999-999;0", rtl::OnlyDigits(dados.CEP)));
    const std::string fone = rtl::OnlyDigits(dados.Telefone);
    // Cut to 15 digits, the size of the TELEFONE column.
    if (!fone.empty()) AtribuirTelefoneConsulta(*t.FieldByName("TELEFONE"), fone.substr(0, 15));
    // An address already in the field, in capitals or not, is not added twice. A new one goes
    // behind the existing text after a semicolon and does not replace it.
    if (!dados.Email.empty() && !rtl::ContainsText(t.FieldByName("EMAIL")->AsString(), dados.Email)) {
        const std::string atual = t.FieldByName("EMAIL")->AsString();
        t.FieldByName("EMAIL")->SetAsString(atual.empty() ? dados.Email : atual + ";" + dados.Email);
    }
    if (!dados.InscricaoEstadual.empty()) t.FieldByName("INSCEST")->SetAsString(dados.InscricaoEstadual);
    // The first ten characters hold a punctuated code, so "47.11-3-02" followed by a description
    // still gives 4711302. The value goes to the parameters object, not to the row.
    if (!rtl::OnlyDigits(dados.CNAE).empty()) par.SetCNAE(rtl::OnlyDigits(dados.CNAE.substr(0, 10)));
    // The city comes last because it can end in a message; the other values are in place by then.
    if (rtl::Trim(dados.Cidade).empty()) return;
    const int cidade = CodigoCidade(dados.Cidade, dados.UF, t.Database());
    // Setting the code fills name and state through OnChange. A city missing from the register is
    // reported, and the code already in the address stays.
    if (cidade > 0)
        dstEnderecos.FieldByName("CIDADE")->SetAsInteger(cidade);
    else
        ui::MessageDlg(rtl::Format("%s '%s' não cadastrado", {std::string("Cidade"), dados.Cidade + "-" + dados.UF}),
                       ui::mtError, ui::mbOK);
}

// ---- NFS-e lists -------------------------------------------------------------------

int TDMParametros::ibgeCidadeEmpresa() {
    // The city is taken from the open address, not from the stored one, so a city just chosen
    // already counts for the NFS-e lists. 0 means that no city is known.
    db::TIBDatabase* bd = TabelaPrincipal.Database();
    if (!bd || !dstEnderecos.Active() || dstEnderecos.IsEmpty() || dstEnderecos.FieldByName("CIDADE")->IsNull())
        return 0;
    const std::string ibge =
        valorUnico(*bd, "select IBGE from CIDADES where CODIGO = :C", [&](db::TIBSQL& q) {
            q.ParamByName("C")->SetAsInteger(dstEnderecos.FieldByName("CIDADE")->AsInteger());
        });
    // A blank or unreadable code also becomes 0, which the callers treat as "no city".
    return rtl::StrToIntDef(rtl::Trim(ibge), 0);
}

std::unique_ptr<rtl::TStringList> TDMParametros::ListarRegimesEspeciaisNFSe() {
    auto lista = std::make_unique<rtl::TStringList>();
    const int ibge = ibgeCidadeEmpresa();
    // An empty list is returned, not null, so the caller can use it without a test.
    if (ibge <= 0) return lista;
    // The try surrounds the whole loop, so the first failure ends the list. Otherwise it has 24
    // entries, and the position of each is its code.
    try {
        // (a regime the city's member does not take shows no text: its
        // position stays, so that what is stored keeps its meaning)
        for (int i = 0; i <= 23; ++i) lista->Add(servicosFiscais().DescricaoRegimeEspecialNFSe(ibge, i));
    } catch (const rtl::Exception&) {
        // The provider could not be chosen: the list as far as it got.
    }
    return lista;
}

std::string TDMParametros::ProvedorNFSeEmpresa() {
    const int ibge = ibgeCidadeEmpresa();
    // Without a city the service is not asked and the provider's name is empty.
    return ibge > 0 ? servicosFiscais().ProvedorNFSe(ibge) : std::string();
}

TEnderecosNFSe TDMParametros::EnderecosNFSeEmpresa() {
    const int ibge = ibgeCidadeEmpresa();
    // Without a city the result is a default-made set of addresses.
    return ibge > 0 ? servicosFiscais().EnderecosNFSe(ibge) : TEnderecosNFSe();
}

TEnderecosNFSe TDMParametros::EnderecosNFSeEmpresa(const std::string& Provedor, const std::string& Versao) {
    // Same rule for the city, but for the provider and version given by the caller, as when
    // another one is tried out in the address dialog.
    const int ibge = ibgeCidadeEmpresa();
    return ibge > 0 ? servicosFiscais().EnderecosNFSe(ibge, Provedor, Versao) : TEnderecosNFSe();
}

void TDMParametros::GravarEnderecosNFSeEmpresa(const TEnderecosNFSe& Enderecos) {
    // Without a city there is nothing to file the addresses under, so nothing is written.
    if (const int ibge = ibgeCidadeEmpresa(); ibge > 0) servicosFiscais().GravarEnderecosNFSe(ibge, Enderecos);
}

std::unique_ptr<rtl::TStringList> TDMParametros::ListarNaturezasOperacaoNFSe() {
    auto lista = std::make_unique<rtl::TStringList>();
    const int ibge = ibgeCidadeEmpresa();
    if (ibge <= 0) return lista;
    // (a nature the city's member does not take shows no text: its position
    // stays, so that what is stored keeps its meaning)
    for (int i = 0; i <= 102; ++i) {
        std::string d;
        // The try stands inside the loop, unlike in the regimes: a failing code shows its own
        // number, 57 giving "57", and the list goes on to its full 103 entries.
        try {
            d = servicosFiscais().DescricaoNaturezaOperacaoNFSe(ibge, i);
        } catch (const rtl::Exception&) {
            d = std::to_string(i);
        }
        lista->Add(d);
    }
    return lista;
}

}  // namespace quarv
