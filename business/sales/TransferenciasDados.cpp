/*
 * Keeps transfers of goods, a TRANSFERENCIA header with ITTRANSF items, and turns them into fiscal
 * notes, purchase entries and printouts. Most of the work hangs on field handlers: PRODUTO fills
 * description and unit, the unit sets factor and prices, and quantity, cost and total recompute
 * one another until FAtualizandoValores stops the chain. Posting or deleting an item shifts the
 * header totals by its difference from FAnterior, the remembered item, and AntesGravar sums the
 * items again before saving. FNomePessoa, FNomeTransportador and FDescricao hold the texts in
 * force, to which typed text is put back. Notes, returns and printouts work from a header that is
 * not in edit.
 */
#include "business/sales/TransferenciasDados.h"

#include <cmath>
#include <vector>

#include "business/products/ProdutosDados.h"
#include "business/products/SeriacaoDocumento.h"
#include "business/products/TiposProduto.h"
#include "business/purchases/DadosCompras.h"
#include "business/sales/EntradaRetorno.h"
#include "business/sales/PacotesDados.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/DataSetIterator.h"
#include "common/FuncoesSQL.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/AbrirCadastro.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/RelatorioDados.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/Dialogs.h"
#include "registers/ItensPacote.h"
#include "registers/Pessoas2Dados.h"
#include "registers/TransportadoresDados.h"

namespace quarv {

using db::TFieldType;
using rtl::Currency;


// Returns what is left of a line after deducting sales, in the line's own unit, and lowers the
// product's balance in Vendidos. With 10 boxes of 12 and 30 pieces sold, 120 - 30 = 90 pieces
// remain, so 7.5 boxes come back. The balance is kept by reference, so a second line of the same
// product sees just the sales not yet used up.
double AbaterVendas(TDadosRetornoArray& Vendidos, const std::string& Produto, double Quantidade, double Fator) {
    auto i = Vendidos.find(Produto);
    if (i == Vendidos.end()) return Quantidade;
    // A zero factor counts as 1, which also keeps the final division defined.
    const double fator = Fator != 0 ? Fator : 1;
    const double base = Quantidade * fator;
    // Bounded on both sides: a negative balance deducts nothing, and no line gives up more than it
    // holds.
    const double usado = std::min(base, std::max(0.0, i->second));
    i->second -= usado;
    return (base - usado) / fator;
}

// Builds both datasets in code: fields with their handlers first, then the SQL that reads and
// writes them.
TDMTransferencias::TDMTransferencias(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMTransferencias");
    db::TIBDataSet& t = TabelaPrincipal;
    // Adds a header field together with the SQL expression it comes from. QUANTIDADE passes an
    // empty one because its value is a subquery, not a column.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* o, int tag = 0,
                      bool obrigatorio = false) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag, obrigatorio);
    };
    origem("NUMERO", TFieldType::ftInteger, 0, "Número", "TF.NUMERO", 1)->DisplayFormat = "0000000";
    // Changes the displayed text alone; the field still holds "S" or "R", the codes that the stock
    // check, the note and the return compare.
    origem("TIPO", TFieldType::ftFixedChar, 1, "Tipo", "TF.TIPO", 0, true)->OnGetText =
        [](db::TField& f, std::string& texto, bool) {
            const std::string s = f.AsString();
            texto = s == "S" ? "Saída" : s == "R" ? "Remessa a Vender" : s;
        };
    origem("DATA_ENTRADA_SAIDA", TFieldType::ftDate, 0, "Data Entrada/Saída", "TF.DATA_ENTRADA_SAIDA", 0, true)
        ->OnValidate = [](db::TField& f) {
        if (f.IsNull()) throw rtl::Exception(rtl::Format("Valor do campo '%s' não pode ser nulo", {f.DisplayLabel()}));
    };
    // Code and name drive each other: setting the code looks up the name, and typing a name
    // searches for the code. The carrier pair further down works in the same way.
    origem("PESSOA", TFieldType::ftInteger, 0, "Código", "TF.PESSOA")->OnValidate = [this](db::TField& f) {
        validarPessoa(f, "NOME_PESSOA", FNomePessoa);
    };
    db::TField* nome = origem("NOME_PESSOA", TFieldType::ftString, 120, "Remetente / Destinatário", "PE.NOME_RAZAOSOCIAL");
    nome->OnValidate = [this](db::TField& f) { nomeDigitado(f, "PESSOA", FNomePessoa, false); };
    origem("MODELO", TFieldType::ftString, 3, "Modelo", "TF.MODELO");
    origem("SERIE", TFieldType::ftString, 4, "Série", "TF.SERIE");
    origem("NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", "TF.NOTAFISCAL")->DisplayFormat = "000000";
    origem("ID_NOTAFISCAL", TFieldType::ftInteger, 0, "ID da nota fiscal", "TF.ID_NOTAFISCAL");
    db::TField* transp = origem("TRANSPORTADOR", TFieldType::ftInteger, 0, "Transportador", "TF.TRANSPORTADOR");
    transp->DisplayFormat = "00000";
    transp->OnValidate = [this](db::TField& f) { validarPessoa(f, "NOME_TRANSPORTADOR", FNomeTransportador); };
    origem("NOME_TRANSPORTADOR", TFieldType::ftString, 120, "Nome do Transportador", "PET.NOME_RAZAOSOCIAL")
        ->OnValidate = [this](db::TField& f) { nomeDigitado(f, "TRANSPORTADOR", FNomeTransportador, true); };
    // Read-only and absent from the update list: the query computes it, and the item events keep
    // it current during an edit.
    db::TField* quant = origem("QUANTIDADE", TFieldType::ftBCD, 4, "Quant. Total", "");
    quant->DisplayFormat = ",0.###";
    quant->ReadOnly = true;
    origem("VALORTOTAL", TFieldType::ftBCD, 4, "Valor Total R$", "TF.VALORTOTAL")->DisplayFormat = ",0.00";
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "TF.OBSERVACOES");
    // The refresh is the main query narrowed to one number, so a refreshed record brings the
    // joined names and the summed quantity as well.
    std::string refresh = GetSQLPrincipal();
    AdicionarCondicao(refresh, ccAnd, "TF.NUMERO = :NUMERO");
    // The two names and QUANTIDADE are left out because they come from joins and a subquery, not
    // from TRANSFERENCIA.
    DefinirSQLAtualizacao(t, "TRANSFERENCIA",
                          {"NUMERO", "TIPO", "DATA_ENTRADA_SAIDA", "PESSOA", "MODELO", "SERIE", "NOTAFISCAL",
                           "ID_NOTAFISCAL", "TRANSPORTADOR", "VALORTOTAL", "OBSERVACOES"},
                          {"NUMERO"}, refresh);
    t.GeneratorField.Generator = "GEN_TRANSF_NUMERO";
    t.GeneratorField.Field = "NUMERO";

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "NUMERO", TFieldType::ftInteger, 0, "Itens.Número", 1);
    AdicionarCampo(d, "ITEM", TFieldType::ftInteger, 0, "Item", 1)->DisplayFormat = "000";
    AdicionarCampo(d, "PRODUTO", TFieldType::ftString, 16, "Produto", 0, true)->OnValidate =
        [this](db::TField& f) { validarProduto(f); };
    db::TField* descricao = AdicionarCampo(d, "DESCRICAO", TFieldType::ftString, 60, "Descrição");
    descricao->OnValidate = [this](db::TField& f) { descricaoDigitada(f); };
    // The description always shows the product in force.
    descricao->OnChange = [this](db::TField& f) {
        // Validation runs before this, so if the typed text led to a product, FDescricao already
        // holds the new description. The flag lets validarProduto write the field without being
        // undone here.
        if (!FDefinindoDescricao && f.AsString() != FDescricao)
            AtribuirCalculado(f, FDescricao.empty() ? rtl::Variant() : rtl::Variant(FDescricao));
    };
    AdicionarCampo(d, "NUMERO_SERIE", TFieldType::ftString, 20, "Número de Série");
    db::TField* q = AdicionarCampo(d, "QUANT", TFieldType::ftBCD, 4, "Quant.", 0, true);
    q->DisplayFormat = ",0.####";
    q->EditFormat = "###,##0.####";
    q->OnValidate = [this](db::TField& f) { validarQuantidade(f); };
    // Quantity and cost lead to the total, and the total leads back to the cost, so the three
    // handlers form a loop that AtualizarTotalItem and AtualizarCustoPorTotal must end.
    q->OnChange = [this](db::TField&) { AtualizarTotalItem(); };
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Un.", 0, true)->OnValidate =
        [this](db::TField& f) { validarUnidade(f); };
    AdicionarCampo(d, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator da unidade", 0, true);
    db::TField* custo = AdicionarCampo(d, "PCUSTO", TFieldType::ftBCD, 4, "Custo R$");
    custo->DisplayFormat = ",0.00##";
    custo->OnChange = [this](db::TField&) { AtualizarTotalItem(); };
    AdicionarCampo(d, "PVISTA", TFieldType::ftBCD, 4, "À vista R$")->DisplayFormat = ",0.00##";
    db::TField* total = AdicionarCampo(d, "VALORTOTAL", TFieldType::ftBCD, 2, "Total R$");
    total->DisplayFormat = ",0.00";
    total->OnChange = [this](db::TField&) { AtualizarCustoPorTotal(); };
    AdicionarCampo(d, "FATOR_UNIDADE_PRODUTO", TFieldType::ftFloat, 0, "Fator do produto");
    // These three exist in memory only and are filled by OnCalcFields; neither the select nor the
    // update list knows them.
    for (const auto& [n, tipo, r] : {std::tuple{"FATOR_CONVERSAO", TFieldType::ftFloat, "Fator"},
                                     std::tuple{"VALORUNIT", TFieldType::ftBCD, "Unitário R$"},
                                     std::tuple{"VDESCONTO", TFieldType::ftBCD, "Desconto R$"}}) {
        db::TField* f = d.AddField(n, tipo, tipo == TFieldType::ftBCD ? 4 : 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
    }
    d.FieldByName("FATOR_CONVERSAO")->DisplayFormat = ",0.000######";
    d.OnCalcFields = [](db::TDataSet& ds) {
        const double fp = ds.FieldByName("FATOR_UNIDADE_PRODUTO")->AsFloat();
        // A product factor of zero gives 0 here instead of a division by zero. A unit factor of 12
        // over a product factor of 1 gives 12.
        ds.FieldByName("FATOR_CONVERSAO")->SetAsFloat(fp != 0 ? ds.FieldByName("FATOR_UNIDADE")->AsFloat() / fp : 0);
        ds.FieldByName("VALORUNIT")->SetAsCurrency(ds.FieldByName("PCUSTO")->AsCurrency());
        ds.FieldByName("VDESCONTO")->SetAsCurrency(Currency());
    };
    // DESCRICAO and the product factor are read from PRODUTOS, so a saved item shows the product's
    // present description, and neither column is written back. The order by ITEM is what
    // RenumerarItens relies on.
    d.SelectSQL().SetText(
        "select IT.NUMERO, IT.ITEM, IT.PRODUTO, PR.DESCRICAO, IT.NUMERO_SERIE, IT.QUANT, IT.UNIDADE, IT.FATOR_UNIDADE,\n"
        "  IT.PCUSTO, IT.PVISTA, IT.VALORTOTAL, PR.FATOR_UNIDADE FATOR_UNIDADE_PRODUTO\n"
        "from ITTRANSF IT inner join PRODUTOS PR on (PR.CODIGO = IT.PRODUTO)\n"
        "where IT.NUMERO = :NUMERO\n"
        "order by IT.NUMERO, IT.ITEM");
    DefinirSQLAtualizacao(d, "ITTRANSF",
                          {"NUMERO", "ITEM", "PRODUTO", "NUMERO_SERIE", "QUANT", "UNIDADE", "FATOR_UNIDADE", "PCUSTO",
                           "PVISTA", "VALORTOTAL"},
                          {"NUMERO", "ITEM"});
}

TDMTransferencias::~TDMTransferencias() = default;

// PESSOAS is joined twice, as recipient and as carrier, and both are left joins so that a transfer
// lacking either is still listed. The coalesce makes the quantity 0 for a transfer without items,
// and null characters are stripped from the notes.
std::string TDMTransferencias::GetSQLPrincipal() {
    return "select TF.NUMERO, TF.TIPO, TF.DATA_ENTRADA_SAIDA, TF.PESSOA, PE.NOME_RAZAOSOCIAL NOME_PESSOA, TF.MODELO,\n"
           "  TF.SERIE, TF.NOTAFISCAL, TF.ID_NOTAFISCAL, TF.TRANSPORTADOR, PET.NOME_RAZAOSOCIAL NOME_TRANSPORTADOR,\n"
           "  cast(coalesce((select sum(I.QUANT) from ITTRANSF I where I.NUMERO = TF.NUMERO), 0) as DM_QUANT) "
           "QUANTIDADE,\n"
           "  TF.VALORTOTAL, replace(TF.OBSERVACOES, ascii_char(0), '') OBSERVACOES\n"
           "from TRANSFERENCIA TF\n"
           "left join PESSOAS PE on (PE.CODIGO = TF.PESSOA)\n"
           "left join PESSOAS PET on (PET.CODIGO = TF.TRANSPORTADOR)";
}

// True while the header is being inserted or edited; the searches, the bundle and the note
// assignment do nothing otherwise.
bool TDMTransferencias::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// Zero stands for a closed table or a header with no number yet, and the note, return and printout
// methods stop on it.
int TDMTransferencias::numeroAtual() {
    db::TField* n = TabelaPrincipal.FieldByName("NUMERO");
    return TabelaPrincipal.Active() && !n->IsNull() ? n->AsInteger() : 0;
}

// Sets the starting values of a new transfer: outgoing, dated now, model 01, series 1, with zero
// totals.
void TDMTransferencias::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("TIPO"), std::string("S"));
    DataSet.FieldByName("DATA_ENTRADA_SAIDA")->SetAsDateTime(AgoraLoja(FBancoDados));
    AtribuirCalculado(*DataSet.FieldByName("VALORTOTAL"), Currency());
    AtribuirCalculado(*DataSet.FieldByName("MODELO"), std::string("01"));
    AtribuirCalculado(*DataSet.FieldByName("SERIE"), std::string("1"));
    AtribuirCalculado(*DataSet.FieldByName("QUANTIDADE"), 0.0);
    // Cleared before the default carrier is set, because the validation of TRANSPORTADOR fills
    // FNomeTransportador; clearing later would lose the name.
    FNomePessoa.clear();
    FNomeTransportador.clear();
    // A parameter that is missing or not a number becomes 0, and the transfer starts without a
    // carrier.
    const int transportador = rtl::StrToIntDef(TParametros(FBancoDados).GetParametro("PADTRANSPVENDA"), 0);
    if (transportador > 0) DataSet.FieldByName("TRANSPORTADOR")->SetAsInteger(transportador);
    FMaiorItem = 0;
    // Reopening under the new number empties the item list. During a save the open items are left
    // as they are.
    if (!FGravando) {
        TabelaDetalhe.Close();
        TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(numeroAtual());
        TabelaDetalhe.Open();
    }
}

// Keeps the remembered names and the item list in step with the current header row.
void TDMTransferencias::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    const bool linha = !DataSet.IsEmpty();
    FNomePessoa = linha ? DataSet.FieldByName("NOME_PESSOA")->AsString() : std::string();
    FNomeTransportador = linha ? DataSet.FieldByName("NOME_TRANSPORTADOR")->AsString() : std::string();
    // On an insert the items are opened by TabelaPrincipalNewRecord, and during a save they must
    // stay as they are.
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("NUMERO")->SetAsInteger(numeroAtual());
    TabelaDetalhe.Open();
    // Starting point for numbering: the next new item takes this value plus one.
    FMaiorItem = GetUltimoValor(TabelaDetalhe, "ITEM");
    TabelaDetalhe.First();
}

void TDMTransferencias::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // An item still being edited is posted first, or the sum below would miss its last changes.
    if (TabelaDetalhe.Active() && db::InEditModes(TabelaDetalhe.State())) TabelaDetalhe.Post();
    // The full sum replaces the total built up from differences, so what is saved agrees with the
    // items.
    AtribuirCalculado(*TabelaPrincipal.FieldByName("VALORTOTAL"), SomarItens());
}

// Walks the item rows with an iterator and adds their totals; a closed table gives zero.
Currency TDMTransferencias::SomarItens() {
    Currency total;
    if (!TabelaDetalhe.Active()) return total;
    for (auto it = TDataSetIterator::Create(TabelaDetalhe); it->Next();)
        total += TabelaDetalhe.FieldByName("VALORTOTAL")->AsCurrency();
    return total;
}

// ---- Recipient and carrier ----

void TDMTransferencias::validarPessoa(db::TField& Campo, const char* CampoNome, std::string& Nome) {
    // Nome refers to FNomePessoa or FNomeTransportador, so the lookup renews the remembered name
    // itself. An empty code clears it.
    if (Campo.IsNull()) Nome.clear();
    else {
        bool achou = false;
        ConsultarLinhas(
            "select NOME_RAZAOSOCIAL from PESSOAS where CODIGO = :CODIGO",
            [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
            [&](db::TIBSQL& q) {
                achou = true;
                Nome = q.Fields(0)->AsString();
            },
            FBancoDados);
        // Raising an exception during validation refuses the code; Nome keeps its former value
        // because the row callback never ran.
        if (!achou)
            throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    }
    // Nome is already up to date here, so should this write set off nomeDigitado, it finds the
    // same text and starts no search.
    AtribuirCalculado(*TabelaPrincipal.FieldByName(CampoNome), Nome.empty() ? rtl::Variant() : rtl::Variant(Nome));
}

void TDMTransferencias::nomeDigitado(db::TField& Campo, const char* CampoCodigo, const std::string& Nome,
                                     bool Transportador) {
    // Empty text, or the name already in force in another letter case, starts no search.
    if (Campo.IsNull() || rtl::SameText(Campo.AsString(), Nome)) return;
    const std::string digitado = Campo.AsString();
    int codigo = 0;
    // The carrier is searched for in the carrier register and the recipient in the general one.
    if (Transportador) {
        TDMTransportadores* t = nullptr;
        ModuloPesquisa(t, FBancoDados);
        if (t->Localizar("NOME_RAZAOSOCIAL", digitado, 2, true) && ModuloTemRegistro(t))
            codigo = t->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        ui::Free(t);
    } else {
        TDMPessoas2* p = nullptr;
        ModuloPesquisa(p, FBancoDados);
        if (p->Localizar("NOME_RAZAOSOCIAL", digitado, 2, true) && ModuloTemRegistro(p))
            codigo = p->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
        ui::Free(p);
    }
    // Setting the code runs validarPessoa, which changes the very member that Nome refers to. The
    // comparison below therefore sees the new name, while a search without a result leaves the old
    // one to be put back.
    if (codigo > 0) TabelaPrincipal.FieldByName(CampoCodigo)->SetAsInteger(codigo);
    // The name always shows the one in force.
    if (!rtl::SameText(Campo.AsString(), Nome)) AtribuirCalculado(Campo, Nome.empty() ? rtl::Variant() : rtl::Variant(Nome));
}

// Picks the recipient from a search window. Giving up the search leaves the header unchanged.
void TDMTransferencias::PesquisarDestinatario() {
    if (!CabecalhoEmEdicao()) return;
    TDMPessoas2* p = nullptr;
    ModuloPesquisa(p, FBancoDados);
    int codigo = 0;
    // The code is copied out before the module is freed, so the assignment below no longer needs
    // it.
    if (p->Pesquisar() && ModuloTemRegistro(p)) codigo = p->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    ui::Free(p);
    if (codigo > 0) TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(codigo);
}

void TDMTransferencias::PesquisarTransportador() {
    if (!CabecalhoEmEdicao()) return;
    TDMTransportadores* t = nullptr;
    ModuloPesquisa(t, FBancoDados);
    // Inactive carriers are hidden from this search.
    t->SetMostrarInativos(false);
    int codigo = 0;
    if (t->Pesquisar() && ModuloTemRegistro(t)) codigo = t->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    ui::Free(t);
    if (codigo > 0) TabelaPrincipal.FieldByName("TRANSPORTADOR")->SetAsInteger(codigo);
}

// ---- Items ----

void TDMTransferencias::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    AtribuirCalculado(*DataSet.FieldByName("NUMERO"), numeroAtual());
    // The number is taken when the row is created, not when it is posted, so a cancelled item
    // leaves a gap in the sequence.
    AtribuirCalculado(*DataSet.FieldByName("ITEM"), ++FMaiorItem);
    // Without the flag these zeros would start the recalculation of total and cost on a
    // half-filled row.
    rtl::TFlagGuard valores(FAtualizandoValores);
    for (const char* c : {"QUANT", "PCUSTO", "PVISTA", "VALORTOTAL"}) AtribuirCalculado(*DataSet.FieldByName(c), 0);
    // A blank memory makes the first post add the whole item to the header totals.
    FAnterior = {};
    FDescricao.clear();
}

// Remembers the current row as it stands, for the differences in the totals, the stock check and
// the description in force. A row being inserted leaves the memory blank.
void TDMTransferencias::lembrarItem() {
    db::TDataSet& d = TabelaDetalhe;
    FAnterior = {};
    FDescricao.clear();
    if (!d.Active() || d.IsEmpty() || d.State() == db::TDataSetState::dsInsert) return;
    FDescricao = d.FieldByName("DESCRICAO")->AsString();
    FAnterior.Produto = d.FieldByName("PRODUTO")->AsString();
    FAnterior.Descricao = d.FieldByName("DESCRICAO")->AsString();
    FAnterior.Unidade = d.FieldByName("UNIDADE")->AsString();
    FAnterior.Total = d.FieldByName("VALORTOTAL")->AsCurrency();
    FAnterior.Quantidade = d.FieldByName("QUANT")->AsFloat();
    FAnterior.Fator = d.FieldByName("FATOR_UNIDADE")->AsFloat();
}

void TDMTransferencias::TabelaDetalheAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    lembrarItem();
}

// Shifts the header by the change in this item: with a header total of 100 and an item going from
// 30 to 45, it becomes 100 - 30 + 45 = 115.
void TDMTransferencias::TabelaDetalheAfterPost(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterPost(DataSet);
    // Renumbering changes ITEM alone, so its posts must leave the totals as they are.
    if (!FRenumerando && CabecalhoEmEdicao()) {
        db::TField& total = *TabelaPrincipal.FieldByName("VALORTOTAL");
        db::TField& quant = *TabelaPrincipal.FieldByName("QUANTIDADE");
        AtribuirCalculado(total, total.AsCurrency() - FAnterior.Total + DataSet.FieldByName("VALORTOTAL")->AsCurrency());
        AtribuirCalculado(quant, quant.AsFloat() - FAnterior.Quantidade + DataSet.FieldByName("QUANT")->AsFloat());
    }
    // The posted values become the new starting point; otherwise a second post of the same row
    // would add the difference again.
    lembrarItem();
}

// FAnterior still holds the deleted item at this point, so the subtraction has to come before
// renumbering or lembrarItem replaces it.
void TDMTransferencias::TabelaDetalheAfterDelete(db::TDataSet& DataSet) {
    if (!FRenumerando && CabecalhoEmEdicao()) {
        db::TField& total = *TabelaPrincipal.FieldByName("VALORTOTAL");
        db::TField& quant = *TabelaPrincipal.FieldByName("QUANTIDADE");
        AtribuirCalculado(total, total.AsCurrency() - FAnterior.Total);
        AtribuirCalculado(quant, quant.AsFloat() - FAnterior.Quantidade);
    }
    TDMCadastro1xNQUARV::TabelaDetalheAfterDelete(DataSet);
    // Gaps are closed only where the ATUITEXC parameter is "S"; elsewhere the remaining items keep
    // their numbers.
    if (rtl::Trim(TParametros(FBancoDados).GetParametro("ATUITEXC")) == "S") RenumerarItens();
    lembrarItem();
}

// Closes gaps in the numbering, so 1, 3, 4 becomes 1, 2, 3. Going upwards, a row moves down to a
// number already vacated, so no two rows share one on the way.
void TDMTransferencias::RenumerarItens() {
    db::TDataSet& d = TabelaDetalhe;
    if (!d.Active()) return;
    // Tells the post handler to leave the header totals alone while the rows are rewritten.
    rtl::TFlagGuard renumerando(FRenumerando);
    int numero = 0;
    d.DisableControls();
    const db::TBookmark marca = d.GetBookmark();
    try {
        for (d.First(); !d.Eof(); d.Next()) {
            ++numero;
            // Rows already in place are not edited, so they don't become pending changes.
            if (d.FieldByName("ITEM")->AsInteger() == numero) continue;
            d.Edit();
            AtribuirCalculado(*d.FieldByName("ITEM"), numero);
            d.Post();
        }
    } catch (...) {
        // A failed post leaves the row in edit; it is cancelled and the controls are enabled again
        // before the error goes on.
        if (db::InEditModes(d.State())) d.Cancel();
        d.EnableControls();
        throw;
    }
    // Goes back to the row the user was on, if it can still be found.
    if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
    d.EnableControls();
    // The next new item follows the closed sequence; with no rows left it will be number 1.
    FMaiorItem = numero;
}

// Accepts active products only, a null SITUACAO counting as active, and then fills the item in a
// fixed order: description, product factor, quantity, unit, serial number.
void TDMTransferencias::validarProduto(db::TField& Campo) {
    const std::string codigo = rtl::Trim(Campo.AsString());
    if (codigo.empty()) return;
    bool achou = false;
    std::string descricao, unidade;
    double fator = 1;
    ConsultarLinhas(
        "select DESCRICAO, UNIDADE, coalesce(FATOR_UNIDADE, 1) from PRODUTOS\n"
        "where CODIGO = :CODIGO and coalesce(SITUACAO, 'A') <> 'I'",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(codigo); },
        [&](db::TIBSQL& q) {
            achou = true;
            descricao = q.Fields(0)->AsString();
            unidade = q.Fields(1)->AsString();
            fator = q.Fields(2)->AsFloat();
        },
        FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), codigo}));
    db::TDataSet& d = TabelaDetalhe;
    // Renewed before the field is written, since the description's handlers compare against it.
    FDescricao = descricao;
    {
        rtl::TFlagGuard definindo(FDefinindoDescricao);
        AtribuirCalculado(*d.FieldByName("DESCRICAO"), descricao);
    }
    AtribuirCalculado(*d.FieldByName("FATOR_UNIDADE_PRODUTO"), fator);
    {
        // The old quantity belonged to another product. It is zeroed under the flag so that no
        // total is worked out before unit and cost are known.
        rtl::TFlagGuard valores(FAtualizandoValores);
        AtribuirCalculado(*d.FieldByName("QUANT"), 0.0);
    }
    // A plain assignment on purpose: it runs validarUnidade, which brings in the factor and the
    // prices.
    d.FieldByName("UNIDADE")->SetAsString(unidade);
    // Comes last because a serial number sets the quantity to 1, which the reset above would wipe
    // out.
    SolicitarNumeroSerie();
}

void TDMTransferencias::SolicitarNumeroSerie() {
    db::TDataSet& d = TabelaDetalhe;
    // A row being inserted into an empty list still counts as an empty table, so it is let through
    // explicitly.
    if (!d.Active() || (d.IsEmpty() && d.State() != db::TDataSetState::dsInsert)) return;
    TPedidoSeriacao pedido;
    pedido.Produto = rtl::Trim(d.FieldByName("PRODUTO")->AsString());
    if (pedido.Produto.empty()) return;
    pedido.NumeroSerie = d.FieldByName("NUMERO_SERIE")->AsString();
    pedido.Descricao = d.FieldByName("DESCRICAO")->AsString();
    pedido.BancoDados = FBancoDados;
    std::string serie;
    // False means that no serial number is to be set, and the item stays as it was.
    if (!SolicitarSeriacao(pedido, serie)) return;
    if (!db::InEditModes(d.State())) {
        // Called outside an item edit, it may open one, but only while the header is in edit.
        if (!CabecalhoEmEdicao()) return;
        d.Edit();
    }
    d.FieldByName("NUMERO_SERIE")->SetAsString(serie);
    // One serial number identifies one piece, so the quantity follows.
    d.FieldByName("QUANT")->SetAsFloat(1);
}

void TDMTransferencias::validarUnidade(db::TField& Campo) {
    if (Campo.IsNull() || Campo.AsString().empty()) return;
    double fator = 1;
    // Supplies the factor through its argument and returns false for a unit the product doesn't
    // have, which refuses the value.
    if (!FatorUnidadeProduto(TabelaDetalhe.FieldByName("PRODUTO")->AsString(), Campo.AsString(), fator, false,
                             FBancoDados))
        throw rtl::Exception(rtl::Format("Unidade %s inválida para este item", {Campo.AsString()}));
    AtribuirCalculado(*TabelaDetalhe.FieldByName("FATOR_UNIDADE"), fator);
    // The factor must be stored first, because the prices are multiplied by it.
    AtualizarPrecosItem();
}

// Reads the product's prices again and converts them to the item's unit. A product that isn't
// found leaves the item's prices alone.
void TDMTransferencias::AtualizarPrecosItem() {
    db::TDataSet& d = TabelaDetalhe;
    const std::string produto = d.FieldByName("PRODUTO")->AsString();
    bool achou = false;
    Currency custoR, vista, custoG, compra;
    double fatorProduto = 1;
    ConsultarLinhas(
        "select coalesce(PCUSTOR, 0), coalesce(PVISTA, 0), coalesce(PCUSTOG, 0), coalesce(PCOMPRA, 0),\n"
        "  coalesce(nullif(FATOR_UNIDADE, 0), 1) from PRODUTOS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(produto); },
        [&](db::TIBSQL& q) {
            achou = true;
            custoR = q.Fields(0)->AsCurrency();
            vista = q.Fields(1)->AsCurrency();
            custoG = q.Fields(2)->AsCurrency();
            compra = q.Fields(3)->AsCurrency();
            fatorProduto = q.Fields(4)->AsFloat();
        },
        FBancoDados);
    if (!achou) return;
    Currency base = custoR;
    // The shop chooses which price serves as cost: 1 is PVISTA, 2 the result of SP_PRECO_MEDIO, 3
    // PCUSTOG and 4 PCOMPRA. Zero or an unknown value keeps PCUSTOR.
    switch (LerConfiguracaoInt("transferencia.preco_custo", 0, false, FBancoDados)) {
    case 1: base = vista; break;
    case 2:
        // Reset first, so a procedure that returns no row gives a cost of zero and not PCUSTOR.
        base = Currency();
        ConsultarLinhas(
            "select VALOR from SP_PRECO_MEDIO(:PRODUTO, :DATA)",
            [&](db::TIBSQL& q) {
                q.ParamByName("PRODUTO")->SetAsString(produto);
                q.ParamByName("DATA")->SetAsDateTime(
                    std::floor(TabelaPrincipal.FieldByName("DATA_ENTRADA_SAIDA")->AsDateTime()));
            },
            [&](db::TIBSQL& q) { base = q.Fields(0)->AsCurrency(); }, FBancoDados);
        break;
    case 3: base = custoG; break;
    case 4: base = compra; break;
    default: break;
    }
    const double fator = d.FieldByName("FATOR_UNIDADE")->AsFloat();
    // Prices are held per product unit, so they are divided by the product's factor and multiplied
    // by the item's. A box of 12 at 24.00 moved by the piece costs 24.00 / 12 * 1 = 2.00.
    d.FieldByName("PCUSTO")->SetAsCurrency(Currency::FromDoubleHalfUp(base.ToDouble() / fatorProduto * fator));
    // Taken from PVISTA whatever the cost setting says; the choice above affects PCUSTO alone.
    AtribuirCalculado(*d.FieldByName("PVISTA"), Currency::FromDoubleHalfUp(vista.ToDouble() / fatorProduto * fator));
}

// Works out quantity times cost, rounded to cents. With 3 at 1.1110 the product 3.333 becomes
// 3.33, and writing it makes AtualizarCustoPorTotal set the cost to 1.1100.
void TDMTransferencias::AtualizarTotalItem() {
    if (FAtualizandoValores) return;
    db::TDataSet& d = TabelaDetalhe;
    const Currency total = Currency::FromDouble(
        rtl::SimpleRoundTo(d.FieldByName("QUANT")->AsFloat() * d.FieldByName("PCUSTO")->AsCurrency().ToDouble(), -2));
    // An unchanged total ends the chain here, so the handlers don't keep calling one another.
    if (total == d.FieldByName("VALORTOTAL")->AsCurrency()) return;
    // The unit value follows the rounded total.
    d.FieldByName("VALORTOTAL")->SetAsCurrency(total);
}

// The way back from a total, typed or rounded: the unit cost is the total over the quantity, to
// four decimals.
void TDMTransferencias::AtualizarCustoPorTotal() {
    if (FAtualizandoValores) return;
    db::TDataSet& d = TabelaDetalhe;
    const double quant = d.FieldByName("QUANT")->AsFloat();
    const Currency custo =
        quant > 0 ? Currency::FromDouble(rtl::SimpleRoundTo(d.FieldByName("VALORTOTAL")->AsCurrency().ToDouble() / quant, -4))
                  : Currency();
    if (custo == d.FieldByName("PCUSTO")->AsCurrency()) return;
    // Without the flag the new cost would recompute the total. For 10.00 over 3000 pieces the cost
    // is 0.0033, and 3000 * 0.0033 would replace the typed 10.00 with 9.90.
    rtl::TFlagGuard valores(FAtualizandoValores);
    d.FieldByName("PCUSTO")->SetAsCurrency(custo);
}

void TDMTransferencias::validarQuantidade(db::TField& Campo) {
    const double quant = Campo.AsFloat();
    // Zero has to be accepted, since validarProduto writes it when the product changes. The upper
    // limit comes from a setting.
    if (quant < 0 || quant > LerConfiguracaoInt("transferencias.quantidade_maxima", 1000000, false, FBancoDados))
        throw rtl::Exception("Quantidade inválida");
    // A remittance or any type other than "S" skips the stock check.
    if (TabelaPrincipal.FieldByName("TIPO")->AsString() != "S") return;
    db::TDataSet& d = TabelaDetalhe;
    double estoque = 0, fatorProduto = 1;
    std::string unidade;
    bool achou = false;
    ConsultarLinhas(
        "select coalesce(ESTOQUEC, 0), coalesce(nullif(FATOR_UNIDADE, 0), 1), UNIDADE from PRODUTOS "
        "where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsString(d.FieldByName("PRODUTO")->AsString()); },
        [&](db::TIBSQL& q) {
            achou = true;
            estoque = q.Fields(0)->AsFloat();
            fatorProduto = q.Fields(1)->AsFloat();
            unidade = q.Fields(2)->AsString();
        },
        FBancoDados);
    if (!achou) return;
    // Both sides are compared in base units: a stock of 2 boxes of 12 counts as 24. The tiny
    // margin in the comparison absorbs floating point residue.
    const double fator = d.FieldByName("FATOR_UNIDADE")->AsFloat();
    // What the row held before is credited if the product is the same, so going from 5 to 8 needs
    // 3 more. After a change of product nothing is credited.
    const double anterior = FAnterior.Produto == d.FieldByName("PRODUTO")->AsString() ? FAnterior.Quantidade * FAnterior.Fator : 0;
    // A warning only: the quantity stays.
    if (quant * fator - anterior > estoque * fatorProduto + 1e-9)
        ui::MessageDlg(rtl::Format("Estoque insuficiente. Estoque atual: %f %s", {estoque, unidade}), ui::mtWarning,
                       ui::mbOK);
}

// Lets the smart pointer release the module through ui::Free, the counterpart of ui::New.
void TDMTransferencias::TLiberarProdutos::operator()(TDMProdutos* p) const { ui::Free(p); }

// A product module of its own for a search, active products only.
TDMTransferencias::TModuloProdutos TDMTransferencias::produtosPesquisa() {
    TModuloProdutos p(ui::New<TDMProdutos>(nullptr, FBancoDados, true, true));
    p->SetMostrarInativos(false);
    return p;
}

// A description typed over the remembered one: the product search on it.
void TDMTransferencias::descricaoDigitada(db::TField& Campo) {
    // Text written by validarProduto, empty text and the description already in force start no
    // search.
    if (FDefinindoDescricao || Campo.IsNull() || rtl::SameText(Campo.AsString(), FDescricao)) return;
    const TModuloProdutos p = produtosPesquisa();
    // The product found goes in through PRODUTO, whose validation renews FDescricao, unit and
    // prices. If none is found, the field's change handler puts the old description back.
    if (p->Localizar("PR.DESCRICAO", Campo.AsString(), 2, true) && ModuloTemRegistro(p.get()))
        TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(p->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

void TDMTransferencias::PesquisarProduto() {
    if (!CabecalhoEmEdicao()) return;
    const TModuloProdutos p = produtosPesquisa();
    if (!p->Pesquisar(false) || !ModuloTemRegistro(p.get())) return;
    db::TDataSet& d = TabelaDetalhe;
    // Outside an item edit the chosen product replaces the one on the current row; a new row is
    // appended only when the list is empty.
    if (!db::InEditModes(d.State())) {
        if (d.IsEmpty()) d.Append();
        else d.Edit();
    }
    d.FieldByName("PRODUTO")->SetAsString(p->TabelaPrincipal.FieldByName("CODIGO")->AsString());
}

// ---- Bundles ----

void TDMTransferencias::InserirPacote() {
    if (!CabecalhoEmEdicao()) return;
    TDMPacotes* p = ui::New<TDMPacotes>(nullptr, FBancoDados, true);
    // Frees the module on every way out: a cancelled search, a refused quantity or an exception.
    struct Liberar {
        TDMPacotes* p;
        ~Liberar() { ui::Free(p); }
    } liberar{p};
    if (!p->Pesquisar() || !ModuloTemRegistro(p)) return;
    const int codigo = p->TabelaPrincipal.FieldByName("CODIGO")->AsInteger();
    std::string texto = "1";
    if (!ui::InputQuery("Quantidade", "Quantidade", texto)) return;
    // A blank answer becomes 0, which the overload below ignores without a message.
    InserirPacote(codigo, rtl::Trim(texto).empty() ? 0 : rtl::KeyedToFloat(texto, "Quantidade"));
}

void TDMTransferencias::InserirPacote(int Codigo, double Quantidade) {
    if (!CabecalhoEmEdicao() || Quantidade <= 0) return;
    // The bundle is checked and its items loaded before the grid is touched, so a failure here
    // adds no rows.
    VerificarPacoteGravado(Codigo, FBancoDados);
    int precificacao = PrecificacaoFixa;
    const std::vector<TItemPacoteValor> itens = ItensPacoteComValor(Codigo, precificacao, FBancoDados);
    db::TDataSet& d = TabelaDetalhe;
    if (db::InEditModes(d.State())) d.Post();
    for (const TItemPacoteValor& item : itens) {
        d.Append();
        try {
            // The order matters: the product resets the quantity and sets its own unit, the
            // bundle's unit then renews the prices, and the quantity comes after both.
            d.FieldByName("PRODUTO")->SetAsString(item.Produto);
            d.FieldByName("UNIDADE")->SetAsString(item.Unidade);
            d.FieldByName("QUANT")->SetAsFloat(item.Quantidade * Quantidade);
            // At a fixed price the total is written last and the cost follows from it: 3 bundles
            // with 2 pieces at 3.50 give quantity 6, total 21.00 and cost 3.50. Otherwise the
            // product's own cost stands.
            if (precificacao == PrecificacaoFixa)
                d.FieldByName("VALORTOTAL")->SetAsCurrency(
                    Currency::FromDouble(rtl::SimpleRoundTo(item.Valor.ToDouble() * item.Quantidade * Quantidade, -2)));
            d.Post();
        } catch (...) {
            // The half-filled row is dropped; items already posted from this bundle stay in the
            // list.
            if (db::InEditModes(d.State())) d.Cancel();
            throw;
        }
    }
}

// ---- Fiscal note ----

void TDMTransferencias::GerarNotaFiscal() {
    // Needs a saved transfer; in edit, or with no current number, nothing happens.
    if (TabelaPrincipal.State() != db::TDataSetState::dsBrowse || numeroAtual() == 0) return;
    if (!ClasseFormNotasFiscais()) throw rtl::Exception("Usuário sem permissão para esta operação");
    const std::string tipo = TabelaPrincipal.FieldByName("TIPO")->AsString();
    if (tipo != "S" && tipo != "R") throw rtl::Exception("Tipo de Nota Fiscal inválido");
    TNotaGeradaVenda nota;
    // The origin code tells the two kinds apart, 4 for a remittance and 3 for an outgoing
    // transfer. A false result ends the operation without a refresh.
    if (!GerarNotaOrigem(numeroAtual(), tipo == "R" ? 4 : 3, nota)) return;
    // Reads the row again, so that what the generation stored for this transfer shows before the
    // note is opened.
    TabelaPrincipal.RefreshRecord();
    AbrirNotaGerada(nota);
}

// An ordinary user may fill in a missing note, but only a master user may replace one already
// linked.
bool TDMTransferencias::PodeAtribuirNotaFiscal() {
    if (!CabecalhoEmEdicao()) return false;
    return Usuario.Master != 0 || TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->IsNull();
}

void TDMTransferencias::AtribuirNotaFiscal() {
    if (!PodeAtribuirNotaFiscal()) return;
    int id = 0;
    if (EscolherNotaFiscal(FBancoDados, id)) AtribuirNotaFiscal(id);
}

// The note's number and its id, which the return reads.
void TDMTransferencias::AtribuirNotaFiscal(int IDNotaFiscal) {
    // This overload asks just for a header in edit; the rule about a note already linked belongs
    // to the version without arguments.
    if (!CabecalhoEmEdicao()) return;
    bool achou = false;
    int numero = 0;
    std::string modelo, serie;
    ConsultarLinhas(
        "select NUMERO, MODELO, SERIE from NOTASFISCAIS where ID_NOTAFISCAL = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(IDNotaFiscal); },
        [&](db::TIBSQL& q) {
            achou = true;
            numero = q.Fields(0)->AsInteger();
            modelo = q.Fields(1)->AsString();
            serie = q.Fields(2)->AsString();
        },
        FBancoDados);
    if (!achou) throw rtl::Exception("Nenhum registro selecionado");
    db::TDataSet& t = TabelaPrincipal;
    t.FieldByName("NOTAFISCAL")->SetAsInteger(numero);
    t.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    // An empty model or series in the note leaves the header's own value in place.
    if (!modelo.empty()) t.FieldByName("MODELO")->SetAsString(modelo);
    if (!serie.empty()) t.FieldByName("SERIE")->SetAsString(serie);
}

// ---- Return of a remittance ----

TDadosRetornoArray TDMTransferencias::CarregarVendasAbater() {
    // Maps each product to the quantity sold in base units, the measure AbaterVendas works in. The
    // early exits return it empty, which makes the whole remittance come back.
    TDadosRetornoArray vendidos;
    if (!LerConfiguracaoBool("tranferencias.gerar_retorno.abater_vendas", true, false, FBancoDados)) return vendidos;
    db::TField& id = *TabelaPrincipal.FieldByName("ID_NOTAFISCAL");
    // The sales are traced through the note's key, so a remittance without a linked note, or with
    // a note that has no key, deducts nothing.
    if (id.IsNull()) return vendidos;
    std::string chave;
    ConsultarLinhas(
        "select NFE_CHAVE from NOTASFISCAIS where ID_NOTAFISCAL = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(id.AsInteger()); },
        [&](db::TIBSQL& q) { chave = rtl::Trim(q.Fields(0)->AsString()); }, FBancoDados);
    if (chave.empty()) return vendidos;
    // Adds up the items of sales whose notes have SITUACAO 0 and refer to the remittance's key.
    // The sale numbers are picked with "in" and not by a join, so a sale linked to several such
    // notes is counted once.
    ConsultarLinhas(
        "select IT.PRODUTO, sum(IT.QUANT * IT.FATOR_UNIDADE) from ITVENDA IT\n"
        "where IT.NUMERO in (select VN.NUMERO from VENDAS_NOTASFISCAIS VN\n"
        "  inner join NOTASFISCAIS N on (N.ID_NOTAFISCAL = VN.ID_NOTAFISCAL)\n"
        "  where N.SITUACAO = 0 and exists(select 1 from NF_NFE R where R.ID_NOTAFISCAL = N.ID_NOTAFISCAL\n"
        "    and R.CHAVE_NFE = :CHAVE))\n"
        "group by IT.PRODUTO",
        [&](db::TIBSQL& q) { q.ParamByName("CHAVE")->SetAsString(chave); },
        [&](db::TIBSQL& q) { vendidos[q.Fields(0)->AsString()] = q.Fields(1)->AsFloat(); }, FBancoDados);
    return vendidos;
}

// Builds a purchase entry from a saved remittance, holding the items less what was sold, and then
// opens it.
void TDMTransferencias::GerarRetorno() {
    if (TabelaPrincipal.State() != db::TDataSetState::dsBrowse || numeroAtual() == 0 ||
        TabelaPrincipal.FieldByName("TIPO")->AsString() != "R")
        return;
    if (!ClasseFormCompras()) throw rtl::Exception("Usuário sem permissão para esta operação");
    // The progress shown is closed however the return ends.
    struct TFimProgresso {
        TDMTransferencias& dm;
        // A total of -1 is the signal that the progress is over.
        ~TFimProgresso() { dm.progredir("", 0, -1); }
    } fim{*this};
    progredir("Gerando tabela de retorno", 0, 0);
    // Read once before the loop, because the balances are used up from one item to the next.
    TDadosRetornoArray vendidos = CarregarVendasAbater();
    db::TField& pessoa = *TabelaPrincipal.FieldByName("PESSOA");
    TEntradaRetorno entrada("RR", pessoa.IsNull() ? 0 : pessoa.AsInteger(), FBancoDados);
    TDMCompras* dm = entrada.DM;
    db::TDataSet& c = dm->TabelaPrincipal;
    // The number is padded to seven digits, so transfer 42 is written as 0000042.
    std::string obs = rtl::Format("Retorno referente à remessa Nº %7.7d", {numeroAtual()});
    db::TField& nota = *TabelaPrincipal.FieldByName("NOTAFISCAL");
    if (!nota.IsNull()) obs += ", NF " + rtl::FormatFloat("0000000", nota.AsInteger());
    c.FieldByName("OBSERVACOES")->SetAsString(obs);
    c.FieldByName("TIPO_NOTA_FISCAL")->SetAsInteger(0);
    {
        // Marks the purchase module as being filled by code for the length of this block, and is
        // undone by leaving it, also on an error.
        rtl::TFlagGuard interno(dm->PreenchimentoAutomatico);
        db::TDataSet& itens = dm->TabelaDetalhe;
        db::TDataSet& d = TabelaDetalhe;
        const int total = d.RecordCount();
        int posicao = 0;
        // Screen controls stay detached while the loop moves through the items, and both ways out
        // attach them again.
        d.DisableControls();
        try {
            for (auto it = TDataSetIterator::Create(d); it->Next();) {
                ++posicao;
                progredir(rtl::Format("Processando item %d de %d: %s - %s",
                                      {posicao, total, d.FieldByName("PRODUTO")->AsString(),
                                       d.FieldByName("DESCRICAO")->AsString()}),
                          posicao, total);
                const double quant = d.FieldByName("QUANT")->AsFloat();
                const double retorno = AbaterVendas(vendidos, d.FieldByName("PRODUTO")->AsString(), quant,
                                                    d.FieldByName("FATOR_UNIDADE")->AsFloat());
                // An item sold in full is left out; the small limit catches what is left over from
                // the floating point division.
                if (retorno <= 0.0000001) continue;
                itens.Append();
                itens.FieldByName("PRODUTO")->SetAsString(d.FieldByName("PRODUTO")->AsString());
                itens.FieldByName("QUANT")->SetAsFloat(retorno);
                itens.FieldByName("UNIDADE")->SetAsString(d.FieldByName("UNIDADE")->AsString());
                // Written after the unit, so the factor of the transfer prevails over one that
                // setting the unit may bring in.
                itens.FieldByName("FATOR_UNIDADE")->SetAsFloat(d.FieldByName("FATOR_UNIDADE")->AsFloat());
                // The total follows the share returned: 120.00 for 10 boxes with 7.5 coming back
                // gives 90.00. A zero quantity gives zero and no division.
                const Currency total =
                    quant > 0 ? Currency::FromDouble(rtl::SimpleRoundTo(
                                    d.FieldByName("VALORTOTAL")->AsCurrency().ToDouble() / quant * retorno, -2))
                              : Currency();
                itens.FieldByName("VALORTOTAL")->SetAsCurrency(total);
                itens.FieldByName("VDESCONTO")->SetAsCurrency(Currency());
                itens.Post();
            }
        } catch (...) {
            d.EnableControls();
            throw;
        }
        d.EnableControls();
    }
    // Closes the progress before the entry is opened. The guard will send the same signal again on
    // the way out, so the receiver must accept it twice.
    progredir("", 0, -1);
    entrada.Abrir();
}

void TDMTransferencias::progredir(const std::string& Status, int Posicao, int Total) {
    // The callback is optional; without a listener the return runs silently.
    if (AoProgredir) AoProgredir(Status, Posicao, Total);
}

// ---- Printouts ----

void TDMTransferencias::imprimir(const char* Relatorio) {
    // The report gets just the number of the transfer, so changes still in edit would not reach
    // it; hence the refusal.
    if (CabecalhoEmEdicao()) throw rtl::Exception("Dados em edição");
    if (numeroAtual() == 0) return;
    TParametroArray par;
    AdicionarParametro(par, "NUMERO", rtl::Variant(numeroAtual()));
    DMRelatorio().Executar(Relatorio, par, true, 1, false, TZoomRelatorio::PaginaInteira);
}

void TDMTransferencias::ImprimirListagem() { imprimir("ListagemTransf1"); }

void TDMTransferencias::ImprimirDemonstrativoRetorno() { imprimir("Transferencia3"); }

}  // namespace quarv
