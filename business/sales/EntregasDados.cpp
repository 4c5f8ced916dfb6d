/*
 * Keeps deliveries of sold order items consistent with what each order item still has left to
 * deliver. SQLItensAEntregar computes sold and already committed quantities, and item typing,
 * quantity typing, bulk selection and the final check before saving all read through it, so one
 * arithmetic governs them. Header and item field events drive the rest: a typed recipient, address
 * or order item is looked up in the database and fills the dependent fields. FPreenchendoItem
 * silences the item validators while code fills a row, and FNomeDestinatario holds the recipient
 * name that typed text is compared with. The invoice link travels separately, through dstNF, and
 * must be opened for the current delivery before it is written.
 */
#include "business/sales/EntregasDados.h"

#include "business/sales/ControleEntrega.h"
#include "business/sales/VendasDados.h"
#include "business/sales/filtroPedido.h"
#include "common/DataSetIterator.h"
#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/CadastrosBasicos.h"
#include "framework/CampoEstrangeiroDados.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "registers/EnderecoDados.h"
#include "registers/Pessoas2Dados.h"

namespace quarv {

using db::TFieldType;

// The position is the SITUACAO code, so the order must follow the constants: index 2 is
// EntregaNaoEntregue, "Não entregue". A text inserted in the middle would relabel stored
// deliveries.
const std::vector<std::string>& TextosSituacaoEntrega() {
    static const std::vector<std::string> t = {"Em entrega", "Entregue", "Não entregue", "Agendada"};
    return t;
}

// Also read by position, so new reasons belong where they shift no existing index.
const std::vector<std::string>& TextosMotivoNaoEntrega() {
    static const std::vector<std::string> t = {"Mudou-se",          "Recusado",       "Ausente",
                                               "Não procurado",     "Endereço insuficiente",
                                               "Não existe o número indicado", "Falecido", "Desconhecido",
                                               "Outros (especificar)"};
    return t;
}

namespace {

// The columns an ordinary save of the header writes. ID_NOTAFISCAL is left out on purpose of this
// list: it is stored through dstNF, and the joined address and time fields have no column of their
// own in ENTREGA.
constexpr const char* ColunasEntrega[] = {"DATAHORA_EMISSAO", "DATAHORA_ENTREGA", "DATAHORA_SAIDA",
                                          "DESTINATARIO",     "ENDERECO",         "ID",
                                          "MOTIVO_NAO_ENTREGA", "MOTIVO_OUTROS",  "NOME_DESTINATARIO",
                                          "OBSERVACOES",      "SITUACAO",         "TIPO"};

// The committed quantity of rows of another document, in the order item's
// unit (each row by its own unit factor).
std::string comprometido(const std::string& soma, const std::string& de, const std::string& onde) {
    // Each committed row is first brought to base units by its own factor, then divided by the
    // factor of the order item. With an item sold in boxes of 12, another delivery carrying 24
    // single units counts as 24 / 12 = 2 boxes. No rows count as 0, and a null or zero item factor
    // counts as 1, which avoids a division by zero.
    return "coalesce((select sum(" + soma + ") " + de + " where " + onde +
           "), 0) / coalesce(nullif(ITV.FATOR_UNIDADE, 0), 1)";
}

}  // namespace

// Builds the select that lerLinha reads by position, so a column added or moved here must be moved
// there too. Situation 2, not delivered, is missing from the situation list, which is what frees
// the items of a failed delivery. Whoever runs the statement must bind :ID_ENTREGA besides the
// parameters of its own Condicoes.
std::string SQLItensAEntregar(const std::string& Condicoes, bool SoVendasComEntrega) {
    std::string sql =
        "select ITV.NUMERO, ITV.ITEM, VD.CLIENTE, ITV.PRODUTO, PR.DESCRICAO, ITV.QUANTVD, ITV.UNIDADE,\n"
        "  ITV.FATOR_UNIDADE, PR.PESOLIQ, PR.PESOBRUTO, VD.CUPOM_FISCAL, " +
        std::string(ListaNotasFiscaisVenda) + ",\n  " +
        comprometido("IE.QUANTIDADE * IE.FATOR_UNIDADE", "from ITEM_ENTREGA IE inner join ENTREGA E on (E.ID = IE.ID)",
                     "IE.NUMERO_VENDA = ITV.NUMERO and IE.ITEM_VENDA = ITV.ITEM and IE.ID <> :ID_ENTREGA "
                     "and E.SITUACAO in (0, 1, 3)") +
        " QTD_ENTREGA,\n  " +
        comprometido("IT.QUANTIDADE * IT.FATOR_UNIDADE", "from ITTROCA IT inner join TROCAS T on (T.NUMERO = IT.NUMERO)",
                     "IT.PEDIDO = ITV.NUMERO and IT.ITEM = ITV.ITEM and T.TIPO_DEVOLUCAO = 0") +
        " QTD_TROCA,\n  " +
        comprometido("IC.QUANT * IC.FATOR_UNIDADE",
                     "from ITCOMPRA IC inner join COMPRAS C on (C.NUMPEDIDO = IC.NUMPEDIDO)",
                     "IC.PEDIDO_NUMERO = ITV.NUMERO and IC.PEDIDO_ITEM = ITV.ITEM and IC.TIPO = 'DV' "
                     "and C.TIPO_DEVOLUCAO = 0") +
        " QTD_DEVOLUCAO\n"
        "from ITVENDA ITV inner join VENDAS VD on (VD.NUMERO = ITV.NUMERO)\n"
        "inner join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)";
    // This filter serves the choosing of new items. Checks on items a delivery already carries
    // pass false, so they still find the order item if the sale no longer meets the filter.
    if (SoVendasComEntrega) AdicionarCondicao(sql, ccAnd, "VD.TIPO = 'V' and VD.TIPO_ENTREGA <> 0");
    if (!Condicoes.empty()) AdicionarCondicao(sql, ccAnd, Condicoes);
    return sql;
}

namespace {

// Positions 0 to 14 follow the column order of SQLItensAEntregar. The three committed quantities
// arrive already converted to the item's unit, so AEntregar can subtract them directly.
TItemAEntregar lerLinha(db::TIBSQL& q) {
    TItemAEntregar i;
    i.Numero = q.Fields(0)->AsInteger();
    i.Item = q.Fields(1)->AsInteger();
    i.Cliente = q.Fields(2)->AsInteger();
    i.Produto = q.Fields(3)->AsString();
    i.Descricao = q.Fields(4)->AsString();
    i.Vendido = q.Fields(5)->AsFloat();
    i.Unidade = q.Fields(6)->AsString();
    i.Fator = q.Fields(7)->AsFloat();
    i.PesoLiquido = q.Fields(8)->AsFloat();
    i.PesoBruto = q.Fields(9)->AsFloat();
    // The null test is kept apart from the number, so that a missing coupon can later be written
    // back as null and not as coupon 0.
    i.TemCupom = !q.Fields(10)->IsNull();
    i.CupomFiscal = q.Fields(10)->AsInteger();
    i.ListaNotas = q.Fields(11)->AsString();
    i.Entregue = q.Fields(12)->AsFloat();
    i.Trocado = q.Fields(13)->AsFloat();
    i.Devolvido = q.Fields(14)->AsFloat();
    return i;
}

// What is deliverable, compared at the precision quantities are shown.
bool acima(double quantidade, double maximo) { return quantidade - maximo > 0.0000001; }

}  // namespace

// Declares the fields of both datasets, ties the validators to them and sets the SQL for reading
// and writing. The order matters in places: the item fields must exist before FCampos looks them
// up, and the events use FCampos afterwards.
TDMEntregas::TDMEntregas(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno) {
    SetName("DMEntregas");
    db::TIBDataSet& t = TabelaPrincipal;
    // Pairs each header field with the SQL expression it comes from, since names such as NUMERO or
    // ID alone would not say which joined table is meant.
    auto origem = [&](const char* nome, TFieldType tipo, int tamanho, const char* rotulo, const char* o, int tag = 0) {
        return AdicionarCampoOrigem(t, nome, tipo, tamanho, rotulo, o, tag);
    };
    origem("ID", TFieldType::ftInteger, 0, "ID", "E.ID", 1)->DisplayFormat = "0000000";
    origem("TIPO", TFieldType::ftInteger, 0, "Tipo", "E.TIPO");
    origem("DATAHORA_EMISSAO", TFieldType::ftDateTime, 0, "Emissão", "E.DATAHORA_EMISSAO");
    origem("DATAHORA_SAIDA", TFieldType::ftDateTime, 0, "Saída", "E.DATAHORA_SAIDA");
    origem("DATAHORA_ENTREGA", TFieldType::ftDateTime, 0, "Data", "E.DATAHORA_ENTREGA");
    // Setting this field from code also runs the validator, and the searches and the item rules
    // rely on that to bring in the name and address.
    origem("DESTINATARIO", TFieldType::ftInteger, 0, "Destinatário", "E.DESTINATARIO")->OnValidate =
        [this](db::TField& f) { validarDestinatario(f); };
    db::TField* nome = origem("NOME_DESTINATARIO", TFieldType::ftString, 120, "Nome do Destinatário",
                              "PE.NOME_RAZAOSOCIAL");
    nome->OnValidate = [this](db::TField& f) { nomeDestinatarioDigitado(f); };
    nome->OnChange = [this](db::TField& f) { nomeDestinatarioAlterado(f); };
    origem("ENDERECO", TFieldType::ftInteger, 0, "Endereço", "E.ENDERECO")->OnValidate =
        [this](db::TField& f) { validarEndereco(f); };
    origem("SITUACAO", TFieldType::ftInteger, 0, "Situação", "E.SITUACAO");
    origem("MOTIVO_NAO_ENTREGA", TFieldType::ftInteger, 0, "Motivo da não entrega", "E.MOTIVO_NAO_ENTREGA");
    origem("MOTIVO_OUTROS", TFieldType::ftString, 40, "Motivo", "E.MOTIVO_OUTROS");
    origem("OBSERVACOES", TFieldType::ftMemo, 0, "Observações", "E.OBSERVACOES");
    origem("ID_NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal", "E.ID_NOTAFISCAL")->OnChange =
        [this](db::TField& f) { notaAlterada(f); };
    // Address parts belong to the joined ENDERECOS and CIDADES rows. They are read-only to the
    // user and refreshed by aplicarEndereco when another address is set.
    for (const auto& [n, tam, r, o] :
         {std::tuple{"LOGRADOURO", 60, "Logradouro", "EN.LOGRADOURO"}, std::tuple{"NUMERO", 60, "Número", "EN.NUMERO"},
          std::tuple{"COMPLEMENTO", 60, "Complemento", "EN.COMPLEMENTO"},
          std::tuple{"BAIRRO", 60, "Bairro", "EN.BAIRRO"}, std::tuple{"CEP", 10, "CEP", "EN.CEP"},
          std::tuple{"CIDADE", 50, "Cidade", "CI.CIDADE"}, std::tuple{"UF", 2, "UF", "CI.UF"}})
        origem(n, TFieldType::ftString, tam, r, o)->ReadOnly = true;
    origem("NOTA_FISCAL", TFieldType::ftInteger, 0, "Nota fiscal", "NF.NUMERO")->ReadOnly = true;
    // The time halves are separate fields so that they can be edited with their own mask. They are
    // not columns of ENTREGA; a typed time reaches the table only where juntarDataHora merges it
    // into its date field.
    for (const auto& [n, o] : {std::pair{"HORA_EMISSAO", "cast(E.DATAHORA_EMISSAO as time)"},
                               std::pair{"HORA_SAIDA", "cast(E.DATAHORA_SAIDA as time)"},
                               std::pair{"HORA_ENTREGA", "cast(E.DATAHORA_ENTREGA as time)"}}) {
        db::TField* h = origem(n, TFieldType::ftTime, 0, "Hora", o);
        h->DisplayFormat = "hh:nn";
        h->EditMask = "00:00;1;_";
    }
    // The refresh statement is the main select narrowed to one ID, so a re-read row brings the
    // same joined columns as the list.
    std::string refresh = GetSQLPrincipal();
    AdicionarCondicao(refresh, ccAnd, "E.ID = :ID");
    DefinirSQLAtualizacao(t, "ENTREGA", std::vector<std::string>(std::begin(ColunasEntrega), std::end(ColunasEntrega)),
                          {"ID"}, refresh);
    t.GeneratorField.Generator = "GEN_ENTREGA_ID";
    t.GeneratorField.Field = "ID";
    // The merge has to happen before the post, while the date fields can still be changed in the
    // record about to be stored.
    t.BeforePost = [this](db::TDataSet&) {
        juntarDataHora("DATAHORA_EMISSAO", "HORA_EMISSAO");
        juntarDataHora("DATAHORA_ENTREGA", "HORA_ENTREGA");
    };

    db::TIBDataSet& d = TabelaDetalhe;
    AdicionarCampo(d, "ID", TFieldType::ftInteger, 0, "Entrega");
    // Order number and item number share one validator because either may be typed last; it does
    // nothing until both have a value.
    AdicionarCampo(d, "NUMERO_VENDA", TFieldType::ftInteger, 0, "Pedido Nº", 1)->OnValidate =
        [this](db::TField& f) { validarItem(f); };
    AdicionarCampo(d, "ITEM_VENDA", TFieldType::ftInteger, 0, "Item do Pedido", 1)->OnValidate =
        [this](db::TField& f) { validarItem(f); };
    db::TField* quant = AdicionarCampo(d, "QUANTIDADE", TFieldType::ftFloat, 0, "Quantidade");
    quant->DisplayFormat = ",0.###";
    quant->OnValidate = [this](db::TField& f) { validarQuantidade(f); };
    AdicionarCampo(d, "UNIDADE", TFieldType::ftString, 6, "Un.");
    AdicionarCampo(d, "FATOR_UNIDADE", TFieldType::ftFloat, 0, "Fator", 0, true);
    for (const auto& [n, tam, r] : {std::tuple{"PRODUTO", 16, "Produto"}, std::tuple{"DESCRICAO", 60, "Descrição"},
                                    std::tuple{"LISTA_NOTAFISCAL", 100, "Notas fiscais"}})
        AdicionarCampo(d, n, TFieldType::ftString, tam, r)->ReadOnly = true;
    AdicionarCampo(d, "CUPOM_FISCAL", TFieldType::ftInteger, 0, "Cupom fiscal")->ReadOnly = true;
    AdicionarCampo(d, "PESOLIQ", TFieldType::ftFloat, 0, "Peso líquido")->ReadOnly = true;
    AdicionarCampo(d, "PESOBRUTO", TFieldType::ftFloat, 0, "Peso bruto")->ReadOnly = true;
    d.AddField("NOTA_FISCAL", TFieldType::ftString, 100, db::TFieldKind::fkCalculated)->SetDisplayLabel("Nota fiscal");
    for (const auto& [n, r] : {std::pair{"PESO_LIQUIDO", "Peso líquido"}, std::pair{"PESO_BRUTO", "Peso bruto"}}) {
        db::TField* f = d.AddField(n, TFieldType::ftFloat, 0, db::TFieldKind::fkCalculated);
        f->SetDisplayLabel(r);
        f->DisplayFormat = ",0.###";
    }
    // The members are filled by position and are all of the same pointer type, so the compiler
    // would not notice two swapped names. Keep this list in the order of the struct's declaration.
    FCampos = {d.FieldByName("ID"),           d.FieldByName("NUMERO_VENDA"), d.FieldByName("ITEM_VENDA"),
               d.FieldByName("PRODUTO"),      d.FieldByName("DESCRICAO"),    d.FieldByName("QUANTIDADE"),
               d.FieldByName("UNIDADE"),      d.FieldByName("FATOR_UNIDADE"), d.FieldByName("LISTA_NOTAFISCAL"),
               d.FieldByName("CUPOM_FISCAL"), d.FieldByName("PESOLIQ"),      d.FieldByName("PESOBRUTO"),
               d.FieldByName("NOTA_FISCAL"),  d.FieldByName("PESO_LIQUIDO"), d.FieldByName("PESO_BRUTO")};
    // An invoice list wins over a fiscal coupon: with both present only "NF ..." is shown, and
    // coupon 123 alone gives "CF 000123". Weights are the quantity times the unit weight, so 3 of
    // 2.5 show 7.5.
    d.OnCalcFields = [this](db::TDataSet&) {
        const auto& c = FCampos;
        std::string nota;
        if (!c.Lista->IsNull()) nota = "NF " + c.Lista->AsString();
        else if (!c.Cupom->IsNull()) nota = rtl::Format("CF %6.6d", {c.Cupom->AsInteger()});
        c.NotaFiscal->SetAsString(nota);
        const double q = c.Quantidade->AsFloat();
        c.PesoLiquidoTotal->SetAsFloat(q * c.PesoLiquido->AsFloat());
        c.PesoBrutoTotal->SetAsFloat(q * c.PesoBruto->AsFloat());
    };
    // Left joins keep an item row visible even if its order item, product or sale is not found;
    // the joined columns are then null. :ID is bound by abrirItens.
    d.SelectSQL().SetText(
        "select IE.ID, IE.NUMERO_VENDA, IE.ITEM_VENDA, IE.QUANTIDADE, IE.UNIDADE, IE.FATOR_UNIDADE, ITV.PRODUTO,\n"
        "  PR.DESCRICAO, PR.PESOLIQ, PR.PESOBRUTO, VD.CUPOM_FISCAL, " +
        std::string(ListaNotasFiscaisVenda) +
        "\nfrom ITEM_ENTREGA IE\n"
        "left join ITVENDA ITV on (ITV.NUMERO = IE.NUMERO_VENDA and ITV.ITEM = IE.ITEM_VENDA)\n"
        "left join PRODUTOS PR on (PR.CODIGO = ITV.PRODUTO)\n"
        "left join VENDAS VD on (VD.NUMERO = IE.NUMERO_VENDA)\n"
        "where IE.ID = :ID");
    // Only the item's own columns are written. Product, description, weights and documents are
    // read through the joins, and delivery, order and order item together identify a row.
    DefinirSQLAtualizacao(d, "ITEM_ENTREGA", {"ID", "NUMERO_VENDA", "ITEM_VENDA", "QUANTIDADE", "UNIDADE", "FATOR_UNIDADE"},
                          {"ID", "NUMERO_VENDA", "ITEM_VENDA"});

    // The note link: the only path by which the register writes it.
    dstNF.SetTransaction(&TRLocal);
    // With cached updates a posted link stays in memory until the updates are applied, so choosing
    // a note does not change the table at once.
    dstNF.SetCachedUpdates(true);
    AdicionarCampo(dstNF, "ID", TFieldType::ftInteger, 0, "ID");
    AdicionarCampo(dstNF, "ID_NOTAFISCAL", TFieldType::ftInteger, 0, "Nota fiscal");
    dstNF.SelectSQL().SetText("select ID, ID_NOTAFISCAL from ENTREGA where ID = :ID");
    dstNF.ModifySQL().SetText("update ENTREGA set ID_NOTAFISCAL = :ID_NOTAFISCAL where ID = :OLD_ID");
}

TDMEntregas::~TDMEntregas() = default;

// The aliases must match the field names declared in the constructor. Left joins keep deliveries
// that have no address or invoice yet, and the text ends without a where clause so that conditions
// can be appended to it.
std::string TDMEntregas::GetSQLPrincipal() {
    return "select E.ID, E.TIPO, E.DATAHORA_EMISSAO, E.DATAHORA_SAIDA, E.DATAHORA_ENTREGA, E.DESTINATARIO,\n"
           "  PE.NOME_RAZAOSOCIAL NOME_DESTINATARIO, E.ENDERECO, E.SITUACAO, E.MOTIVO_NAO_ENTREGA, E.MOTIVO_OUTROS,\n"
           "  E.OBSERVACOES, E.ID_NOTAFISCAL, EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP,\n"
           "  CI.CIDADE, CI.UF, NF.NUMERO NOTA_FISCAL, cast(E.DATAHORA_EMISSAO as time) HORA_EMISSAO,\n"
           "  cast(E.DATAHORA_SAIDA as time) HORA_SAIDA, cast(E.DATAHORA_ENTREGA as time) HORA_ENTREGA\n"
           "from ENTREGA E\n"
           "left join PESSOAS PE on (PE.CODIGO = E.DESTINATARIO)\n"
           "left join ENDERECOS EN on (EN.ID = E.ENDERECO)\n"
           "left join CIDADES CI on (CI.CODIGO = EN.CIDADE)\n"
           "left join NOTASFISCAIS NF on (NF.ID_NOTAFISCAL = E.ID_NOTAFISCAL)";
}

// Puts dstNF into the list of datasets the base class works with, after the base's own ones.
void TDMEntregas::GetDataSets(TADataSets& DataSets) {
    TDMCadastro1xNQUARV::GetDataSets(DataSets);
    DataSets.push_back(&dstNF);
}

// The two search modules are created on first use, so they may not exist yet; those that do must
// follow the database change, or their searches would go on reading the former one.
void TDMEntregas::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    if (FBancoDados) dstNF.SetDatabase(FBancoDados);
    if (FPessoas) FPessoas->SetBancoDados(FBancoDados);
    if (FEnderecos) FEnderecos->SetBancoDados(FBancoDados);
}

bool TDMEntregas::CabecalhoEmEdicao() const { return db::InEditModes(TabelaPrincipal.State()); }

// With no current row the answer is the situation a new delivery starts with, so callers need no
// check of their own.
int TDMEntregas::GetSituacao() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return EntregaEmEntrega;
    return TabelaPrincipal.FieldByName("SITUACAO")->AsInteger();
}

// Returns 0 when the dataset is closed or the ID is still null. Bound as :ID_ENTREGA, that 0
// stands for a delivery with nothing of its own to leave out of the committed sums.
int TDMEntregas::idAtual() {
    db::TField* id = TabelaPrincipal.FieldByName("ID");
    return TabelaPrincipal.Active() && !id->IsNull() ? id->AsInteger() : 0;
}

void TDMEntregas::TabelaPrincipalNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    const rtl::TDateTime agora = AgoraLojaPadrao(FBancoDados);
    AtribuirCalculado(*DataSet.FieldByName("TIPO"), 0);
    AtribuirCalculado(*DataSet.FieldByName("SITUACAO"), EntregaEmEntrega);
    // Date and time field are set from the same instant. If HORA_EMISSAO stayed null,
    // juntarDataHora would reduce the emission to midnight at the post.
    DataSet.FieldByName("DATAHORA_EMISSAO")->SetAsDateTime(agora);
    DataSet.FieldByName("HORA_EMISSAO")->SetAsDateTime(rtl::TimeOf(agora));
    // Forgets the previous delivery's recipient, so its name cannot be taken for the one in force
    // here. The items are reopened here because TabelaPrincipalAfterScroll skips inserts.
    FNomeDestinatario.clear();
    if (!FGravando) abrirItens();
}

void TDMEntregas::TabelaPrincipalAfterScroll(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // The name in force is taken from the row even during a save or an insert; only the reopening
    // of the items is held back, as it would replace the rows being worked on.
    FNomeDestinatario = DataSet.IsEmpty() ? std::string() : DataSet.FieldByName("NOME_DESTINATARIO")->AsString();
    if (FGravando || DataSet.State() == db::TDataSetState::dsInsert) return;
    abrirItens();
}

// The parameter takes effect only on opening, hence close, bind, open. dstNF is closed too, so the
// link row of the former delivery cannot be written for this one; PesquisarNotaFiscal opens it
// again when needed.
void TDMEntregas::abrirItens() {
    TabelaDetalhe.Close();
    TabelaDetalhe.ParamByName("ID")->SetAsInteger(idAtual());
    TabelaDetalhe.Open();
    dstNF.Close();
}

void TDMEntregas::TabelaDetalheNewRecord(db::TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    // Ties the row to the current delivery and starts quantity and weights at 0 instead of null,
    // so the calculated totals start from numbers.
    AtribuirCalculado(*FCampos.Id, idAtual());
    for (db::TField* c : {FCampos.Quantidade, FCampos.PesoLiquido, FCampos.PesoBruto}) AtribuirCalculado(*c, 0.0);
}

// Keeps the day of the date field and takes the time from the hour field. A stored 45000.4 with
// 18:00 typed becomes 45000 + 0.75; with no hour it becomes 45000, midnight. A null date stays
// null whatever the hour holds.
void TDMEntregas::juntarDataHora(const char* DataHora, const char* Hora) {
    db::TField& dh = *TabelaPrincipal.FieldByName(DataHora);
    if (dh.IsNull()) return;
    const rtl::TDateTime data = rtl::DateOf(dh.AsDateTime());
    // A value with a time but no day is no usable date, so the field is emptied.
    if (data == 0) {
        dh.Clear();
        return;
    }
    db::TField& h = *TabelaPrincipal.FieldByName(Hora);
    dh.SetAsDateTime(data + (h.IsNull() ? 0 : rtl::TimeOf(h.AsDateTime())));
}

// ---- Order items ----

bool TDMEntregas::LerItemAEntregar(int Numero, int Item, bool SoVendasComEntrega, TItemAEntregar& Lido) {
    bool achou = false;
    ConsultarLinhas(
        SQLItensAEntregar("ITV.NUMERO = :NUMERO and ITV.ITEM = :ITEM", SoVendasComEntrega),
        [&](db::TIBSQL& q) {
            // Leaving out the current delivery keeps it from competing with itself. With 10 sold,
            // 3 on another delivery and 4 stored on this one, the limit here is 7, not 3.
            q.ParamByName("ID_ENTREGA")->SetAsInteger(idAtual());
            q.ParamByName("NUMERO")->SetAsInteger(Numero);
            q.ParamByName("ITEM")->SetAsInteger(Item);
        },
        [&](db::TIBSQL& q) {
            // Lido is filled only when a row comes back; on false it keeps what the caller had in
            // it.
            achou = true;
            Lido = lerLinha(q);
        },
        FBancoDados);
    return achou;
}

void TDMEntregas::validarItem(db::TField& Campo) {
    // Code that fills a row sets both keys and all values itself; without this return each key
    // assignment could start another lookup.
    if (FPreenchendoItem) return;
    db::TDataSet& d = TabelaDetalhe;
    db::TField& numero = *d.FieldByName("NUMERO_VENDA");
    db::TField& item = *d.FieldByName("ITEM_VENDA");
    if (numero.IsNull() || item.IsNull()) return;
    // A repeated order item is refused before the database is asked. The quantity check reads
    // other deliveries only, so two rows of one item here would each be allowed the full
    // remainder.
    ValidarDetalheDuplicado(Campo);
    TItemAEntregar lido;
    if (!LerItemAEntregar(numero.AsInteger(), item.AsInteger(), true, lido))
        throw rtl::Exception("Nenhum registro selecionado");
    db::TField& destinatario = *TabelaPrincipal.FieldByName("DESTINATARIO");
    // The first item typed decides the recipient when none is set, which runs validarDestinatario
    // and so also brings the name and address, or refuses an inactive client. Later items must be
    // of the same client.
    if (destinatario.IsNull() || destinatario.AsInteger() == 0) destinatario.SetAsInteger(lido.Cliente);
    else if (destinatario.AsInteger() != lido.Cliente) throw rtl::Exception(MsgPedidoOutroDestinatario);
    if (lido.AEntregar() <= 0) throw rtl::Exception(MsgNadaAEntregar);
    // Proposes everything still deliverable; the user may lower it, and validarQuantidade guards
    // the upper limit.
    preencherItem(lido, lido.AEntregar());
}

void TDMEntregas::preencherItem(const TItemAEntregar& Item, double Quantidade) {
    // Held until the method returns, so writing the quantity does not send validarQuantidade back
    // to the database for a value just computed from it.
    rtl::TFlagGuard preenchendo(FPreenchendoItem);
    const auto& c = FCampos;
    AtribuirCalculado(*c.Produto, Item.Produto);
    AtribuirCalculado(*c.Descricao, Item.Descricao);
    AtribuirCalculado(*c.Quantidade, Quantidade);
    AtribuirCalculado(*c.Unidade, Item.Unidade);
    AtribuirCalculado(*c.Fator, Item.Fator);
    // Missing documents are written as null, not as an empty text or 0, because the calculated
    // NOTA_FISCAL tests for null. An empty list would otherwise show a bare "NF " and hide the
    // coupon.
    AtribuirCalculado(*c.Lista, Item.ListaNotas.empty() ? rtl::Variant() : rtl::Variant(Item.ListaNotas));
    AtribuirCalculado(*c.Cupom, Item.TemCupom ? rtl::Variant(Item.CupomFiscal) : rtl::Variant());
    AtribuirCalculado(*c.PesoLiquido, Item.PesoLiquido);
    AtribuirCalculado(*c.PesoBruto, Item.PesoBruto);
}

void TDMEntregas::validarQuantidade(db::TField& Campo) {
    // The limit can be looked up only once both keys are known, so a quantity typed earlier passes
    // here; validarItem then overwrites it with the deliverable amount.
    if (FPreenchendoItem) return;
    db::TDataSet& d = TabelaDetalhe;
    db::TField& numero = *d.FieldByName("NUMERO_VENDA");
    db::TField& item = *d.FieldByName("ITEM_VENDA");
    if (numero.IsNull() || item.IsNull()) return;
    // A negative quantity would give back what other deliveries took.
    if (Campo.AsFloat() < 0) throw rtl::Exception("Quantidade inválida");
    TItemAEntregar lido;
    // The comparison through acima allows for rounding: 0.3 sold less 0.1 delivered gives
    // 0.19999999999999998, and a typed 0.2 must still pass. An order item that is not found sets
    // no limit.
    if (LerItemAEntregar(numero.AsInteger(), item.AsInteger(), false, lido) && acima(Campo.AsFloat(), lido.AEntregar()))
        throw rtl::Exception(MsgQuantidadeEntregaMaior);
}

void TDMEntregas::AdicionarItens(int Pedido, const std::string& Produto, rtl::TDateTime DataInicial,
                                 rtl::TDateTime DataFinal, double Quantidade) {
    const std::string produto = rtl::Trim(Produto);
    // A quantity is spread over the rows found, which makes sense only within one product; without
    // a product it would add up unlike goods.
    if (Quantidade > 0 && produto.empty())
        throw rtl::Exception("Parâmetros inválidos na seleção: \r\r- Quantidade maior que zero e nenhum produto informado");
    db::TField& destinatario = *TabelaPrincipal.FieldByName("DESTINATARIO");
    const int cliente = destinatario.IsNull() ? 0 : destinatario.AsInteger();
    if (Pedido == 0 && cliente == 0) throw rtl::Exception("Informe o destinatário da entrega para adicionar itens");
    std::vector<std::string> condicoes;
    // An order number replaces the client condition, so rows of another client can come back; the
    // loop compares the client of each row it would add.
    if (Pedido != 0) condicoes.push_back("ITV.NUMERO = :PEDIDO");
    else condicoes.push_back("VD.CLIENTE = :CLIENTE");
    if (DataInicial != 0) condicoes.push_back("VD.DATA >= :DATA_INICIAL");
    if (DataFinal != 0) condicoes.push_back("VD.DATA <= :DATA_FINAL");
    if (!produto.empty()) condicoes.push_back("ITV.PRODUTO = :PRODUTO");
    std::vector<TItemAEntregar> itens;
    ConsultarLinhas(
        SQLItensAEntregar(Concatenar(condicoes, " and "), true),
        [&](db::TIBSQL& q) {
            // Each parameter is bound under the same test that added its condition above. The two
            // sets of tests must change together, since a parameter missing from the statement
            // cannot be bound.
            q.ParamByName("ID_ENTREGA")->SetAsInteger(idAtual());
            if (Pedido != 0) q.ParamByName("PEDIDO")->SetAsInteger(Pedido);
            else q.ParamByName("CLIENTE")->SetAsInteger(cliente);
            if (DataInicial != 0) q.ParamByName("DATA_INICIAL")->SetAsDate(rtl::DateOf(DataInicial));
            if (DataFinal != 0) q.ParamByName("DATA_FINAL")->SetAsDate(rtl::DateOf(DataFinal));
            if (!produto.empty()) q.ParamByName("PRODUTO")->SetAsString(produto);
        },
        [&](db::TIBSQL& q) { itens.push_back(lerLinha(q)); }, FBancoDados);
    if (itens.empty()) {
        ui::MessageDlg("Nenhum registro selecionado", ui::mtInformation, ui::mbOK);
        return;
    }
    db::TDataSet& d = TabelaDetalhe;
    // A row still being edited is posted first, so that it is kept and its key is in place for the
    // duplicate test below.
    if (db::InEditModes(d.State())) d.Post();
    double resto = Quantidade;
    d.DisableControls();
    // Each row's calculated fields once, at its post.
    d.AutoCalcFields = false;
    try {
        for (const TItemAEntregar& item : itens) {
            // With Quantidade 10 and rows offering 4, 0, 8 and 5, the first gives 4, the second is
            // skipped, the third gives min(8, 6) = 6 and the loop ends before the fourth. With
            // Quantidade 0 there is no limit and each row gives all it has.
            if (Quantidade > 0 && resto <= 0) break;
            const double aEntregar = item.AEntregar();
            if (aEntregar <= 0) continue;
            // Items already on the delivery are passed over with their quantity unchanged, and
            // they use up nothing of resto.
            if (ExisteChaveDetalhe(std::to_string(item.Numero) + ";" + std::to_string(item.Item))) continue;
            // A selection by order takes the order's client as the recipient,
            // and refuses another client's order, as typing it would.
            if (destinatario.IsNull() || destinatario.AsInteger() == 0) destinatario.SetAsInteger(item.Cliente);
            else if (destinatario.AsInteger() != item.Cliente) throw rtl::Exception(MsgPedidoOutroDestinatario);
            double quantidade = aEntregar;
            if (Quantidade > 0) {
                quantidade = std::min(aEntregar, resto);
                resto -= quantidade;
            }
            d.Append();
            {
                // The keys are written under the guard because validarItem would query the item
                // again and propose the full remainder instead of the share computed here.
                rtl::TFlagGuard preenchendo(FPreenchendoItem);
                AtribuirCalculado(*FCampos.Numero, item.Numero);
                AtribuirCalculado(*FCampos.Item, item.Item);
            }
            preencherItem(item, quantidade);
            d.Post();
        }
    } catch (...) {
        // Drops only the half-filled row; rows posted before the failure stay on the delivery.
        // Calculated fields and controls are restored on this path as well, or the grid would stay
        // frozen.
        if (db::InEditModes(d.State())) d.Cancel();
        d.AutoCalcFields = true;
        d.EnableControls();
        throw;
    }
    d.AutoCalcFields = true;
    d.EnableControls();
}

void TDMEntregas::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    db::TDataSet& d = TabelaDetalhe;
    // Posting the open row first makes the loop below check the values the user sees, including
    // the last one typed.
    if (d.Active() && db::InEditModes(d.State())) d.Post();
    // A delivery marked as not delivered commits nothing, so its quantities need no room and may
    // exceed what is left.
    if (GetSituacao() == EntregaNaoEntregue || !d.Active()) return;
    // What other stations delivered meanwhile, or a delivery that commits
    // again after "Não entregue", may leave less to deliver than this one
    // carries: the save is refused on that item.
    for (auto it = TDataSetIterator::Create(d); it->Next();) {
        // The item is read anew from the database instead of relying on the check made at typing.
        // With 10 sold and 6 typed here, another delivery of 5 saved meanwhile leaves 5, and the
        // save stops with the order and item in the message.
        TItemAEntregar lido;
        const int numero = d.FieldByName("NUMERO_VENDA")->AsInteger();
        const int item = d.FieldByName("ITEM_VENDA")->AsInteger();
        if (!LerItemAEntregar(numero, item, false, lido)) continue;
        if (acima(d.FieldByName("QUANTIDADE")->AsFloat(), lido.AEntregar()))
            throw rtl::Exception(rtl::Format("%s (pedido %d, item %d)", {MsgQuantidadeEntregaMaior, numero, item}));
    }
}

// ---- Recipient and address ----

void TDMEntregas::validarDestinatario(db::TField& Campo) {
    // Clearing the code runs no lookup, so name and address are left as they are.
    if (Campo.IsNull()) return;
    bool achou = false;
    std::string nome;
    int situacao = 0, endereco = 0;
    ConsultarLinhas(
        "select NOME_RAZAOSOCIAL, coalesce(SITUACAO, 0), coalesce(ENDERECO, 0) from PESSOAS where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) {
            achou = true;
            nome = q.Fields(0)->AsString();
            situacao = q.Fields(1)->AsInteger();
            endereco = q.Fields(2)->AsInteger();
        },
        FBancoDados);
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {Campo.DisplayLabel(), Campo.AsString()}));
    if (situacao == 1)
        throw rtl::Exception(rtl::Format("Destinatário %7.7d - %s inativo", {Campo.AsInteger(), nome}));
    // The name in force is updated before the name field is written. In the opposite order, the
    // name handlers would compare the new name with the old recipient, taking it for a typed
    // search text or putting the old name back.
    FNomeDestinatario = nome;
    AtribuirCalculado(*TabelaPrincipal.FieldByName("NOME_DESTINATARIO"), nome);
    // The address registered for the person replaces the one on the delivery, and validarEndereco
    // then fills the visible address parts.
    TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(endereco);
}

// A name typed that is not the recipient's: the people search on it; the
// person chosen becomes the recipient.
void TDMEntregas::nomeDestinatarioDigitado(db::TField& Campo) {
    // Equal text, ignoring case, means nothing was really changed, or that the write came from
    // validarDestinatario, so no search is started.
    if (Campo.IsNull() || rtl::SameText(Campo.AsString(), FNomeDestinatario)) return;
    TDMPessoas2& p = Pessoas();
    if (p.Localizar("NOME_RAZAOSOCIAL", Campo.AsString(), 2, true) && ModuloTemRegistro(&p))
        TabelaPrincipal.FieldByName("DESTINATARIO")->SetAsInteger(p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

// The name always shows the recipient in force.
void TDMEntregas::nomeDestinatarioAlterado(db::TField& Campo) {
    // When the search ended without a choice, FNomeDestinatario still holds the former recipient,
    // and the typed text is replaced by that name. Writing the field again ends here, because the
    // two texts are then equal.
    if (rtl::SameText(Campo.AsString(), FNomeDestinatario)) return;
    AtribuirCalculado(Campo, FNomeDestinatario.empty() ? rtl::Variant() : rtl::Variant(FNomeDestinatario));
}

TDMPessoas2& TDMEntregas::Pessoas() {
    // Created on first use and kept for later searches, with this module as its owner. It takes
    // the database in force now; later changes reach it through AoAlterarBancoDados.
    if (!FPessoas) {
        FPessoas = ui::New<TDMPessoas2>(this, FBancoDados, true);
    }
    return *FPessoas;
}

TDMEndereco& TDMEntregas::Enderecos() {
    if (!FEnderecos) {
        FEnderecos = ui::New<TDMEndereco>(this, FBancoDados, true);
    }
    return *FEnderecos;
}

void TDMEntregas::PesquisarDestinatario() {
    if (!CabecalhoEmEdicao()) return;
    TDMPessoas2& p = Pessoas();
    // The module is shared with the search by typed name, so its setting for inactive people is
    // put back on success, on cancel and on an exception.
    const bool inativos = p.FMostrarInativos;
    p.SetMostrarInativos(false);
    bool escolhido = false;
    try {
        escolhido = p.Pesquisar() && ModuloTemRegistro(&p);
    } catch (...) {
        p.SetMostrarInativos(inativos);
        throw;
    }
    p.SetMostrarInativos(inativos);
    if (escolhido)
        TabelaPrincipal.FieldByName("DESTINATARIO")->SetAsInteger(p.TabelaPrincipal.FieldByName("CODIGO")->AsInteger());
}

void TDMEntregas::PesquisarEndereco() {
    if (!CabecalhoEmEdicao()) return;
    TDMEndereco& e = Enderecos();
    // The person is set before each search because the recipient may have changed since the module
    // was last used.
    e.SetPessoa(TabelaPrincipal.FieldByName("DESTINATARIO")->AsInteger());
    if (e.Pesquisar() && ModuloTemRegistro(&e))
        TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(e.TabelaPrincipal.FieldByName("ID")->AsInteger());
}

void TDMEntregas::AdicionarEndereco() {
    if (!CabecalhoEmEdicao()) return;
    // An id of 0 means that no address came back, and the delivery keeps the one it has.
    if (const int id = AdicionarEnderecoPessoa(TabelaPrincipal.FieldByName("DESTINATARIO")->AsInteger(), FBancoDados))
        TabelaPrincipal.FieldByName("ENDERECO")->SetAsInteger(id);
}

void TDMEntregas::validarEndereco(db::TField& Campo) {
    if (Campo.IsNull()) return;
    aplicarEndereco(Campo.AsInteger());
}

void TDMEntregas::aplicarEndereco(int Endereco) {
    bool achou = false;
    std::vector<std::string> valores;
    ConsultarLinhas(
        "select EN.LOGRADOURO, EN.NUMERO, EN.COMPLEMENTO, EN.BAIRRO, EN.CEP, CI.CIDADE, CI.UF\n"
        "from ENDERECOS EN left join CIDADES CI on (CI.CODIGO = EN.CIDADE) where EN.ID = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(Endereco); },
        [&](db::TIBSQL& q) {
            achou = true;
            // The seven values are matched by position with campos below, so the select, the list
            // of names and both loop limits must change together.
            for (int i = 0; i < 7; ++i) valores.push_back(q.Fields(i)->AsString());
        },
        FBancoDados);
    // Raised before anything is written, so an unknown address leaves the displayed parts
    // untouched; from the validator it also refuses the typed value.
    if (!achou) throw rtl::Exception(rtl::Format("%s '%s' não encontrado", {"Endereço", std::to_string(Endereco)}));
    const char* campos[] = {"LOGRADOURO", "NUMERO", "COMPLEMENTO", "BAIRRO", "CEP", "CIDADE", "UF"};
    for (int i = 0; i < 7; ++i) AtribuirCalculado(*TabelaPrincipal.FieldByName(campos[i]), valores[i]);
}

bool TDMEntregas::PodeSelecionarNotaFiscal() {
    // Once a note is linked only the master user may change it; for others the first choice
    // stands.
    return CabecalhoEmEdicao() && (Usuario.Master != 0 || TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->IsNull());
}

void TDMEntregas::PesquisarNotaFiscal() {
    if (!CabecalhoEmEdicao()) return;
    int id = 0;
    if (!EscolherNotaFiscal(FBancoDados, id)) return;
    PesquisarNotaFiscal(id);
}

void TDMEntregas::PesquisarNotaFiscal(int IDNotaFiscal) {
    if (!CabecalhoEmEdicao()) return;
    const int entrega = idAtual();
    // The link row is reloaded only if it belongs to another delivery. Choosing a second note
    // while editing the same one therefore continues on the row already in memory, with its
    // pending change.
    if (!dstNF.Active() || dstNF.IsEmpty() || dstNF.FieldByName("ID")->AsInteger() != entrega) {
        dstNF.Close();
        dstNF.ParamByName("ID")->SetAsInteger(entrega);
        dstNF.Open();
    }
    // A delivery never saved has no row to link.
    if (dstNF.IsEmpty()) return;
    dstNF.Edit();
    // Two writes are needed: the header field makes notaAlterada show the note's number, while
    // dstNF carries the value to the table, as the header's own update leaves this column out.
    TabelaPrincipal.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    dstNF.FieldByName("ID_NOTAFISCAL")->SetAsInteger(IDNotaFiscal);
    dstNF.Post();
}

// The link holds the note's internal id, whereas users know its number, so the number is looked up
// for display. It cannot be typed, being read-only.
void TDMEntregas::notaAlterada(db::TField& Campo) {
    if (Campo.IsNull()) return;
    ConsultarLinhas(
        "select NUMERO from NOTASFISCAIS where ID_NOTAFISCAL = :ID",
        [&](db::TIBSQL& q) { q.ParamByName("ID")->SetAsInteger(Campo.AsInteger()); },
        [&](db::TIBSQL& q) { AtribuirCalculado(*TabelaPrincipal.FieldByName("NOTA_FISCAL"), q.Fields(0)->AsInteger()); },
        FBancoDados);
}

void TDMEntregas::GerarNotaFiscal() {
    // The note is generated from the stored delivery, so unsaved edits must be saved or cancelled
    // first; otherwise nothing happens.
    if (TabelaPrincipal.State() != db::TDataSetState::dsBrowse || idAtual() == 0) return;
    if (!ClasseFormNotasFiscais()) throw rtl::Exception("Usuário sem permissão para esta operação");
    TNotaGeradaVenda nota;
    if (!GerarNotaOrigem(idAtual(), 10, nota)) return;
    // Reads the row again before the note is opened, so the delivery shows what the database now
    // holds for it, such as a link to the new note.
    TabelaPrincipal.RefreshRecord();
    AbrirNotaGerada(nota);
}

void TDMEntregas::ImprimirControleEntrega() {
    if (TabelaPrincipal.IsEmpty() || TabelaPrincipal.FieldByName("ID")->IsNull()) return;
    // The namespace prefix is required: inside the class the plain name finds this method, which
    // takes no arguments, and hides the free function.
    quarv::ImprimirControleEntrega(TabelaPrincipal.FieldByName("ID")->AsInteger(), FBancoDados);
}

}  // namespace quarv
