/*
 * Keeps a transport manifest, the fiscal documents it carries and its detail lists (vehicles,
 * drivers, seals, insurance, payment and so on) in step while the user browses, edits and saves.
 * The constructor builds fields, SQL and event handlers from column lists; scrolling the main
 * table then reopens each list by the manifest's ID. Line numbers come from the counters in
 * FNumerados, which are reloaded on opening, filtering and deleting, and which the in-memory
 * payment sets share with their database twins. A save runs through AntesGravar, AntesConfirmar
 * and AposGravar: lists foreign to the transport mode are emptied, a new manifest's number is
 * confirmed, and the row is re-read if that number moved.
 */
#include "business/transport/ManifestoDados.h"

#include <algorithm>
#include <tuple>

#include "business/invoices/NotaFiscalDados.h"
#include "business/transport/NumeracaoTransporte.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/printouts/ImpressaoDAMDFEDados.h"
#include "framework/CadastrosBasicos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Graphics.h"

namespace quarv {

using db::TDataSet;
using db::TField;

namespace {

// The manifest: "=" columns are read, never written.
const char* const CamposManifesto =
    "ID:i EMPRESA_ID:i TIPO_EMITENTE:i TIPO_TRANSPORTADOR:i MODALIDADE:i RNTRC:s20 CATEGORIA_VEICULAR:c2 "
    "MODELO:s4 SERIE:s4 NUMERO:i MDFE_CHAVE:c44 DATAHORA_EMISSAO:t =HORA_EMISSAO:h TIPO_EMISSAO:i SITUACAO:i "
    "UF_CARREGAMENTO:c2 UF_DESCARREGAMENTO:c2 DATAHORA_VIAGEM:t =HORA_VIAGEM:h CANAL_VERDE:i "
    "CARREGAMENTO_POSTERIOR:i TIPO_CARGA:c2 PRODUTO_PREDOMINANTE:s120 GTIN:s14 NCM:c8 =PLACA_VEICULO_TRACAO:s20 "
    "=PLACA_VEICULO_REBOQUE:s30 CEP_CARREGAMENTO:c10 LATITUDE_CARREGAMENTO:f LONGITUDE_CARREGAMENTO:f "
    "CEP_DESCARREGAMENTO:c10 LATITUDE_DESCARREGAMENTO:f LONGITUDE_DESCARREGAMENTO:f =QUANT_CTE:i =QUANT_NFE:i "
    "=QUANT_MDFE:i VALOR_TOTAL_CARGA:n2 TIPO_UNIDADE:c2 PESOB_TOTAL:f INFORMACOES_ADICIONAIS:m "
    "INFORMACOES_COMPLEMENTARES:m MDFE_RECIBO:s40 MDFE_PROTOCOLO_AUTORIZACAO:s40 MDFE_DATAHORA_AUTORIZACAO:t "
    "MDFE_PROTOCOLO_CANCELAMENTO:s40 MDFE_DATAHORA_CANCELAMENTO:t MDFE_PROTOCOLO_ENCERRAMENTO:s40 "
    "MDFE_DATAHORA_ENCERRAMENTO:t MDFE_TIPO_ENVIO_PAGAMENTO:i MDFE_QUANTIDADE_VIAGENS:f MDFE_NUMERO_VIAGEM:i "
    "MDFE_PROTOCOLO_PAGAMENTO:s40 MDFE_DATAHORA_PAGAMENTO:t MDFE_XML:m";

// The city names and states come from two joins with CIDADES, one for the document's own city and
// one for its loading city, so they carry the "=" mark and stay out of the insert and update.
const char* const CamposDFe =
    "ID:i CIDADE:i =NOME_CIDADE:s50 =UF:c2 MODELO:s3 DFE_CHAVE:c44 SEGCODBARRA_DFE:c36 REENTREGA:i TIPO_ENVIO:i "
    "SEQUENCIAL_EVENTO:i PROTOCOLO_AUTORIZACAO:s40 DATAHORA_AUTORIZACAO:t REPOSITORIO_ID:i CIDADE_CARREGAMENTO:i "
    "=NOME_CIDADE_CARREGAMENTO:s50 =UF_CARREGAMENTO:c2";

const char* const CamposMunicipios = "ID:i TIPO:i CIDADE:i =NOME_CIDADE:s50 =UF:c2";

// One detail list that can be described by data alone. DataSet is a pointer to member, so a single
// constant table serves any instance through this->*. Chaves holds the key columns that find a row
// again on update and delete.
struct TDetalhe {
    db::TIBDataSet TDMManifesto::*DataSet;
    const char* Nome;
    const char* Tabela;
    const char* Campos;
    std::vector<std::string> Chaves;
    const char* Ordem;
};

// A list belongs here only if its columns come straight from its own table: the same string builds
// both the select and the update, with no join. Lists nested under another line carry the parent's
// number in the key: endorsement 1 of insurance 1 and endorsement 1 of insurance 2 differ by
// SEGURO_ITEM. Ordem is appended directly to the where clause, so it brings its own line break.
const TDetalhe Detalhes[] = {
    {&TDMManifesto::dstVeiculos, "dstVeiculos", "MANIFESTO_VEICULOS",
     "ID:i ITEM:i RENAVAM:s11 PLACA:c8 TARA:i CAPACIDADE_KG:i CAPACIDADE_M3:i PROPRIEDADE:i TIPO:i TIPO_RODADO:i "
     "TIPO_CARROCERIA:i UF:c2 PROP_EMITENTE:i PROP_CPFCNPJ:s18 PROP_RNTRC:s20 PROP_NOME:s120 PROP_IE:s20 PROP_UF:c2 "
     "PROP_TIPO:i",
     {"ID", "ITEM"}, ""},
    {&TDMManifesto::dstMotoristas, "dstMotoristas", "MANIFESTO_MOTORISTAS",
     "ID:i CPF:s14 NOME:s120 TIPO_ENVIO:i SEQUENCIAL_EVENTO:i PROTOCOLO_AUTORIZACAO:s40 DATAHORA_AUTORIZACAO:t "
     "REPOSITORIO_ID:i",
     {"ID", "CPF"}, ""},
    {&TDMManifesto::dstLacres, "dstLacres", "MANIFESTO_LACRES", "ID:i NUM_ORDEM:i NUM_LACRE:s60", {"ID", "NUM_ORDEM"}, ""},
    {&TDMManifesto::dstPercurso, "dstPercurso", "MANIFESTO_PERCURSO", "ID:i NUM_ORDEM:i UF:c2", {"ID", "NUM_ORDEM"}, ""},
    {&TDMManifesto::dstValePedagio, "dstValePedagio", "MANIFESTO_VALEPED",
     "ID:i NUM_ORDEM:i CNPJ_FORNECEDORA:c14 CPFCNPJ_PAGADOR:s18 NUM_COMPROVANTE:s20 TIPO:c2 VALOR:n2",
     {"ID", "NUM_ORDEM"}, ""},
    {&TDMManifesto::dstSeguro, "dstSeguro", "MANIFESTO_SEGURO",
     "ID:i ITEM:i RESPONSAVEL:i CPFCNPJ_RESPONSAVEL:s18 NOME_SEGURADORA:s120 CNPJ_SEGURADORA:c14 NUMERO_APOLICE:s60",
     {"ID", "ITEM"}, ""},
    {&TDMManifesto::dstAverbacao, "dstAverbacao", "MANIFESTO_SEGURO_AVERBACAO",
     "ID:i SEGURO_ITEM:i ITEM:i NUMERO_AVERBACAO:s60", {"ID", "SEGURO_ITEM", "ITEM"}, "\norder by ID, SEGURO_ITEM, ITEM"},
    {&TDMManifesto::dstCIOT, "dstCIOT", "MANIFESTO_CIOT", "ID:i ITEM:i CODIGO:c12 CPFCNPJ_RESPONSAVEL:s18",
     {"ID", "ITEM"}, "\norder by ID, ITEM"},
    {&TDMManifesto::dstContratantes, "dstContratantes", "MANIFESTO_CONTRATANTES",
     "ID:i ITEM:i CPF_CNPJ:s18 NOME:s120 DOC_ESTRANGEIRO:s20", {"ID", "ITEM"}, ""},
    {&TDMManifesto::dstPagamento, "dstPagamento", "MANIFESTO_PAGAMENTO",
     "ID:i ITEM:i CPF_CNPJ:s18 NOME:s120 DOC_ESTRANGEIRO:s20 VALOR_CONTRATO:n2 ALTO_DESEMPENHO:i TIPO_PAGAMENTO:i "
     "VALOR_ADIANTAMENTO:n2",
     {"ID", "ITEM"}, ""},
    {&TDMManifesto::dstComponentePagamento, "dstComponentePagamento", "MANIFESTO_PAGAMENTO_COMPONENTE",
     "ID:i ITEM:i SUBITEM:i TIPO:c2 DESCRICAO:s120 VALOR:n2", {"ID", "ITEM", "SUBITEM"}, ""},
    {&TDMManifesto::dstParcelasPagamento, "dstParcelasPagamento", "MANIFESTO_PAGAMENTO_PARCELAS",
     "ID:i ITEM:i PARCELA:i DATA_VENCIMENTO:d VALOR:n2", {"ID", "ITEM", "PARCELA"}, ""},
    {&TDMManifesto::dstAquaviario, "dstAquaviario", "MANIFESTO_AQUAVIARIO",
     "ID:i IRIN:s10 TIPO_EMBARCACAO:i CODIGO_EMBARCACAO:s10 NOME_EMBARCACAO:s120 NUMERO_VIAGEM:i PORTO_EMBARQUE:s5 "
     "PORTO_DESTINO:s5 PORTO_TRANSBORDO:s60 TIPO_NAVEGACAO:i",
     {"ID"}, ""},
};

// True for a row being changed as well as one just appended; both must be posted or cancelled
// before the dataset is back in browse.
bool linhaEmEdicao(const TDataSet& d) {
    return d.State() == db::TDataSetState::dsEdit || d.State() == db::TDataSetState::dsInsert;
}

// Deletes row by row instead of by one SQL statement, so the removals pass through the dataset's
// delete events and cached updates. It works on the rows the dataset currently shows, so a filter
// limits what goes. A closed dataset is left alone.
void apagarLinhas(db::TIBDataSet& d) {
    if (!d.Active()) return;
    while (!d.IsEmpty()) {
        d.First();
        d.Delete();
    }
}

}  // namespace

// The order of the steps matters. Fields must exist before SQL, labels or handlers refer to them;
// FNumerados must be filled before a handler looks up a counter; and criarMemoria comes near the
// end because it copies labels and masks already set on the database lists.
TDMManifesto::TDMManifesto(ui::TComponent* AOwner, db::TIBDatabase* BancoDados, bool ModoInterno)
    : TDMCadastro1xNQUARV(AOwner, BancoDados, ModoInterno), FMDFe(std::make_unique<TREZoMDFe>()) {
    SetName("DMManifesto");
    // The returned names leave out the "=" columns, so they can serve below as the list of columns
    // to write.
    const std::vector<std::string> colunas = AdicionarCamposLista(TabelaPrincipal, CamposManifesto);
    for (const auto& [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"ID", "#"},
             {"EMPRESA_ID", "# Empresa"},
             {"MODELO", "Modelo"},
             {"SERIE", "Série"},
             {"NUMERO", "Número"},
             {"MDFE_CHAVE", "Chave do MDF-e"},
             {"DATAHORA_EMISSAO", "Data de Emissão"},
             {"HORA_EMISSAO", "Hora"},
             {"TIPO_EMITENTE", "Tipo do Emitente"},
             {"TIPO_TRANSPORTADOR", "Tipo do Transportador"},
             {"MODALIDADE", "Modalidade"},
             {"TIPO_EMISSAO", "Tipo de Emissão"},
             {"SITUACAO", "Situação"},
             {"RNTRC", "RNTRC do Emitente"},
             {"CATEGORIA_VEICULAR", "Categoria veicular"},
             {"DATAHORA_VIAGEM", "Data da Viagem"},
             {"CANAL_VERDE", "Participação no Canal Verde"},
             {"CARREGAMENTO_POSTERIOR", "Carregamento posterior"},
             {"TIPO_CARGA", "Tipo da carga"},
             {"MDFE_TIPO_ENVIO_PAGAMENTO", "Tipo de envio do pagamento"},
             {"MDFE_PROTOCOLO_PAGAMENTO", "Protocolo do evento do pagamento do MDFe"},
             {"MDFE_DATAHORA_PAGAMENTO", "Data/hora de autorização do evento de pagamento do MDFe"}})
        TabelaPrincipal.FieldByName(campo)->SetDisplayLabel(rotulo);
    TabelaPrincipal.FieldByName("ID")->Tag = 1;
    TabelaPrincipal.FieldByName("EMPRESA_ID")->Visible = false;
    for (const char* h : {"HORA_EMISSAO", "HORA_VIAGEM"}) {
        // The mask keeps its colon in the text ("1" in the second part), so a typed time reads
        // 08:30 and not 0830.
        TabelaPrincipal.FieldByName(h)->EditMask = "00:00;1;_";
        TabelaPrincipal.FieldByName(h)->DisplayFormat = "hh:nn";
    }
    // Their dates beside them show the day alone.
    for (const char* d : {"DATAHORA_EMISSAO", "DATAHORA_VIAGEM"}) TabelaPrincipal.FieldByName(d)->DisplayFormat = "dd/mm/yyyy";
    // The "0" in the second part of the mask drops the dots from the stored value, which leaves
    // eight digits for the eight-character column. The postal codes in the next line do the
    // opposite: with "1" the punctuation is stored, and 00.000-000 fills their ten characters.
    TabelaPrincipal.FieldByName("NCM")->EditMask = "9999.99.99;0;_";
    for (const char* c : {"CEP_CARREGAMENTO", "CEP_DESCARREGAMENTO"}) TabelaPrincipal.FieldByName(c)->EditMask = "00.000-000;1;_";
    TabelaPrincipal.FieldByName("VALOR_TOTAL_CARGA")->DisplayFormat = ",0.00";
    TabelaPrincipal.FieldByName("PESOB_TOTAL")->DisplayFormat = ",0.###";
    // The one-row select is the list query plus one more condition. That works because
    // GetSQLPrincipal ends in its where clause, and it needs the fields created above, since the
    // query is built from them.
    DefinirSQLAtualizacao(TabelaPrincipal, "MANIFESTO", colunas, {"ID"}, GetSQLPrincipal() + "\nand ID = :ID");
    // The ID is drawn when the record is created, not when it is posted, so detail lines can take
    // it while the manifest itself is still unsaved.
    TabelaPrincipal.GeneratorField = {"GEN_MANIFESTO_ID", "ID", 1, db::TIBGeneratorApplyEvent::gaeOnNewRecord};
    // The number depends on both model and series, so a change of either proposes a new one.
    for (const char* c : {"MODELO", "SERIE"})
        TabelaPrincipal.FieldByName(c)->OnChange = [this](TField& f) { GetProximoNumero(f); };
    // The waterway row is edited together with the manifest. For a new manifest,
    // TabelaPrincipalNewRecord makes the same call.
    TabelaPrincipal.AfterEdit = [this](TDataSet&) { PrepararAquaviario(); };
    // HORA_EMISSAO and HORA_VIAGEM are computed columns that the update does not write, so an
    // edited time would be lost unless it were merged into the stored date here, before the post.
    TabelaPrincipal.BeforePost = [](TDataSet& d) {
        // The typed times go back into their dates.
        auto juntar = [&](const char* data, const char* hora, bool sempre) {
            TField& h = *d.FieldByName(hora);
            const std::string texto = h.IsNull() ? std::string() : rtl::FormatDateTime("hh:nn:ss", h.AsDateTime());
            // With sempre false, an empty time leaves the date column as it is. With sempre true,
            // an empty time counts as midnight.
            if (!sempre && (h.IsNull() || rtl::SomenteNumeros(texto).empty())) return;
            TField& dt = *d.FieldByName(data);
            // Dates are day numbers with the time as a fraction: the cast cuts the old time off,
            // and the fraction of the typed time is added. A date of 45000.75 (18:00) with a typed
            // 12:00 (0.5) becomes 45000 + 0.5 = 45000.5.
            const double dia = dt.IsNull() ? 0 : static_cast<double>(static_cast<long long>(dt.AsDateTime()));
            const double fracao = h.IsNull() ? 0 : h.AsDateTime() - static_cast<long long>(h.AsDateTime());
            dt.SetAsDateTime(dia + fracao);
        };
        // The emission time is merged whenever there is an emission date; without one nothing is
        // built from the time alone.
        if (!d.FieldByName("DATAHORA_EMISSAO")->IsNull()) juntar("DATAHORA_EMISSAO", "HORA_EMISSAO", true);
        juntar("DATAHORA_VIAGEM", "HORA_VIAGEM", false);
    };

    // The documents carried: the update writes only what the register edits.
    const std::vector<std::string> dfe = AdicionarCamposLista(TabelaDetalhe, CamposDFe);
    // Left joins keep a document in the list even when its city code is empty or has no match in
    // CIDADES; its name and state are then null.
    TabelaDetalhe.SelectSQL().SetText(
        "select md.ID\n, md.CIDADE\n, ci.CIDADE NOME_CIDADE\n, ci.UF\n, md.MODELO\n, md.DFE_CHAVE\n, "
        "md.SEGCODBARRA_DFE\n, md.REENTREGA\n, md.TIPO_ENVIO\n, md.SEQUENCIAL_EVENTO\n, md.PROTOCOLO_AUTORIZACAO\n, "
        "md.DATAHORA_AUTORIZACAO\n, md.REPOSITORIO_ID\n, md.CIDADE_CARREGAMENTO\n, cic.CIDADE "
        "NOME_CIDADE_CARREGAMENTO\n, cic.UF UF_CARREGAMENTO\nfrom MANIFESTO_DFE md\nleft join CIDADES ci on "
        "(ci.CODIGO = md.CIDADE)\nleft join CIDADES cic on (cic.CODIGO = md.CIDADE_CARREGAMENTO)\nwhere md.ID = :ID");
    // Run first with the full column list for the sake of its insert statement, which has to store
    // the sending and authorization columns too.
    DefinirSQLAtualizacao(TabelaDetalhe, "MANIFESTO_DFE", dfe, {"ID", "DFE_CHAVE"});
    const std::string insercao = TabelaDetalhe.InsertSQL().Text();
    // The second call narrows the update, so editing a document line does not write back
    // TIPO_ENVIO, the event sequence, the protocol, its date or REPOSITORIO_ID from the values
    // held on screen.
    DefinirSQLAtualizacao(TabelaDetalhe, "MANIFESTO_DFE",
                          {"CIDADE", "DFE_CHAVE", "ID", "MODELO", "REENTREGA", "SEGCODBARRA_DFE", "CIDADE_CARREGAMENTO"},
                          {"ID", "DFE_CHAVE"});
    // The second call has also replaced the insert with the narrow one. Without this line, new
    // documents would be stored without those columns, TIPO_ENVIO among them.
    TabelaDetalhe.InsertSQL().SetText(insercao);
    TabelaDetalhe.FieldByName("DFE_CHAVE")->Required = true;
    TabelaDetalhe.FieldByName("MODELO")->ReadOnly = true;
    for (const auto& [campo, rotulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"DFE_CHAVE", "Chave do DF-e"}, {"MODELO", "Mod."}, {"CIDADE", "Cód. cidade"}, {"NOME_CIDADE", "Cidade"},
             {"SEGCODBARRA_DFE", "Segundo código de barras"}, {"REENTREGA", "Reentrega"}})
        TabelaDetalhe.FieldByName(campo)->SetDisplayLabel(rotulo);

    // Cities of loading (TIPO 0) and unloading (TIPO 1).
    for (db::TIBDataSet* d : {&dstCarregamento, &dstDescarregamento}) {
        d->Name = d == &dstCarregamento ? "dstCarregamento" : "dstDescarregamento";
        d->SetTransaction(&TRLocal);
        d->SetCachedUpdates(true);
        AdicionarCamposLista(*d, CamposMunicipios);
        d->SelectSQL().SetText(
            "select MM.ID, MM.TIPO, MM.CIDADE, CI.CIDADE NOME_CIDADE, CI.UF\nfrom MANIFESTO_MUNICIPIOS MM\nleft join "
            "CIDADES CI on (CI.CODIGO = MM.CIDADE)\nwhere MM.ID = :ID and MM.TIPO = :TIPO");
        // The three stored columns together form the key, so one city can stand in both lists of
        // the same manifest, told apart by TIPO.
        DefinirSQLAtualizacao(*d, "MANIFESTO_MUNICIPIOS", {"ID", "TIPO", "CIDADE"}, {"ID", "TIPO", "CIDADE"});
        d->FieldByName("CIDADE")->Required = true;
        d->FieldByName("CIDADE")->SetDisplayLabel("Cód. Cidade");
        d->FieldByName("NOME_CIDADE")->SetDisplayLabel("Cidade");
        // Kept as a value for the handlers to capture, since they run long after the loop variable
        // d is gone.
        const bool carga = d == &dstCarregamento;
        d->OnNewRecord = [this, carga](TDataSet& ds) {
            ds.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
            ds.FieldByName("TIPO")->SetAsInteger(carga ? 0 : 1);
            if (carga) FNomeCarregamento.clear();
            // UF is read through the join and never written, so on a new row it is filled from the
            // manifest's own state for display until a city is chosen.
            ds.FieldByName("UF")->SetAsString(
                TabelaPrincipal.FieldByName(carga ? "UF_CARREGAMENTO" : "UF_DESCARREGAMENTO")->AsString());
        };
        // The name remembered for this list follows the current row, so it can later be compared
        // with what the user types.
        d->AfterScroll = [this](TDataSet& ds) { nomeLembrado(ds) = ds.FieldByName("NOME_CIDADE")->AsString(); };
        // The last city gone: the manifest's state of that end goes too.
        d->AfterDelete = [this, carga](TDataSet& ds) {
            if (!ds.IsEmpty()) return;
            // The state belongs to the manifest row, which may still be in browse when a city is
            // deleted; a field can be written only in edit or insert.
            if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
            TabelaPrincipal.FieldByName(carga ? "UF_CARREGAMENTO" : "UF_DESCARREGAMENTO")->Clear();
        };
    }

    // The list is set up wholly from its table entry, so a new plain list needs an entry in
    // Detalhes, and one in FNumerados below if its lines are numbered.
    for (const TDetalhe& t : Detalhes) {
        db::TIBDataSet& d = this->*t.DataSet;
        d.Name = t.Nome;
        d.SetTransaction(&TRLocal);
        d.SetCachedUpdates(true);
        const std::vector<std::string> c = AdicionarCamposLista(d, t.Campos);
        d.SelectSQL().SetText("select " + JuntarColunas(c) + " from " + t.Tabela + " where ID = :ID" + t.Ordem);
        DefinirSQLAtualizacao(d, t.Tabela, c, t.Chaves);
    }
    // Set up by hand because the bank's name needs a join with BANCOS. The key is ID and ITEM, so
    // a payment has at most one bank row and no line number of its own.
    dstBancoPagamento.Name = "dstBancoPagamento";
    dstBancoPagamento.SetTransaction(&TRLocal);
    dstBancoPagamento.SetCachedUpdates(true);
    AdicionarCamposLista(dstBancoPagamento, "ID:i ITEM:i NUMBANCO:s5 =NOME_BANCO:s30 AGENCIA:s8 CNPJ_IPEF:c14 CHAVE_PIX:s60");
    dstBancoPagamento.SelectSQL().SetText(
        "select MPB.ID, MPB.ITEM, MPB.NUMBANCO, BA.NOME NOME_BANCO, MPB.AGENCIA, MPB.CNPJ_IPEF, MPB.CHAVE_PIX\nfrom "
        "MANIFESTO_PAGAMENTO_BANCO MPB\nleft join BANCOS BA on (BA.NUMBANCO = MPB.NUMBANCO)\nwhere MPB.ID = :ID");
    DefinirSQLAtualizacao(dstBancoPagamento, "MANIFESTO_PAGAMENTO_BANCO",
                          {"ID", "ITEM", "NUMBANCO", "AGENCIA", "CNPJ_IPEF", "CHAVE_PIX"}, {"ID", "ITEM"});
    // The CPF is part of this table's key, so a driver cannot be stored without it.
    dstMotoristas.FieldByName("CPF")->Required = true;
    // Seven characters, the last one a digit, stored without any literal from the mask.
    dstVeiculos.FieldByName("PLACA")->EditMask = "AAAAAA9;0;_";
    // A contractor is named by its CPF/CNPJ, a foreign one by its document,
    // or one by its name alone (the manifest's layout takes each).
    dstContratantes.BeforePost = [](TDataSet& d) {
        for (const char* c : {"CPF_CNPJ", "DOC_ESTRANGEIRO", "NOME"})
            if (!rtl::Trim(d.FieldByName(c)->AsString()).empty()) return;
        throw rtl::Exception("Informe o CPF/CNPJ, o documento estrangeiro ou o nome do contratante");
    };
    for (const auto& [d, campo, rotulo] : std::initializer_list<std::tuple<db::TIBDataSet*, const char*, const char*>>{
             {&dstPercurso, "NUM_ORDEM", "#"}, {&dstSeguro, "RESPONSAVEL", "Responsável"},
             {&dstSeguro, "CPFCNPJ_RESPONSAVEL", "CPF/CNPJ do Responsável"},
             {&dstSeguro, "NOME_SEGURADORA", "Nome da Seguradora"}, {&dstSeguro, "CNPJ_SEGURADORA", "CNPJ da Seguradora"},
             {&dstSeguro, "NUMERO_APOLICE", "Número da Apólice"}, {&dstAverbacao, "NUMERO_AVERBACAO", "Número da averbação"},
             {&dstPagamento, "CPF_CNPJ", "CNPJ/CPF"}, {&dstPagamento, "NOME", "Nome / razão social"},
             {&dstPagamento, "DOC_ESTRANGEIRO", "Doc. estrangeiro"}, {&dstPagamento, "VALOR_CONTRATO", "Valor do contrato"},
             {&dstPagamento, "ALTO_DESEMPENHO", "Alto desempenho"}, {&dstPagamento, "TIPO_PAGAMENTO", "Tipo"},
             {&dstPagamento, "VALOR_ADIANTAMENTO", "Adiantamento"}, {&dstComponentePagamento, "DESCRICAO", "Descrição"},
             {&dstComponentePagamento, "VALOR", "Valor R$"}, {&dstParcelasPagamento, "PARCELA", "Parcela"},
             {&dstParcelasPagamento, "DATA_VENCIMENTO", "Vencimento"}, {&dstParcelasPagamento, "VALOR", "Valor R$"},
             {&dstBancoPagamento, "NUMBANCO", "Banco"}, {&dstBancoPagamento, "NOME_BANCO", "Nome do banco"},
             {&dstBancoPagamento, "CHAVE_PIX", "Chave PIX"}})
        d->FieldByName(campo)->SetDisplayLabel(rotulo);
    // As with the NCM, the punctuation is for display: the 14 digits alone are stored, which is
    // what these 14-character columns can hold.
    dstValePedagio.FieldByName("CNPJ_FORNECEDORA")->EditMask = "99.999.999/9999-99;0";
    dstSeguro.FieldByName("CNPJ_SEGURADORA")->EditMask = "99.999.999/9999-99;0";
    dstBancoPagamento.FieldByName("CNPJ_IPEF")->EditMask = "99.999.999/9999-99;0;_";
    dstParcelasPagamento.FieldByName("DATA_VENCIMENTO")->EditMask = "!99/99/9999;1;_";

    // A read-only lookup by model, series and number. It gets no update SQL and no cached updates,
    // and it is left out of GetDataSets.
    dstNFECodigo.Name = "dstNFECodigo";
    dstNFECodigo.SetTransaction(&TRLocal);
    AdicionarCamposLista(dstNFECodigo, "MODELO:s3 SERIE:s4 NUMERO:i CODIGO:i DV:s1");
    dstNFECodigo.SelectSQL().SetText(
        "select MODELO, SERIE, NUMERO, CODIGO, DV from NFE_CODIGO where MODELO = :MODELO and SERIE = :SERIE and "
        "NUMERO = :NUMERO");

    // The numbered lists: a new line takes the counter + 1, a posted one
    // raises it, a deletion reloads it from the last line.
    for (const auto& [d, coluna] : std::initializer_list<std::pair<db::TIBDataSet*, const char*>>{
             {&dstLacres, "NUM_ORDEM"}, {&dstPercurso, "NUM_ORDEM"}, {&dstValePedagio, "NUM_ORDEM"},
             {&dstSeguro, "ITEM"}, {&dstAverbacao, "ITEM"}, {&dstVeiculos, "ITEM"}, {&dstCIOT, "ITEM"},
             {&dstContratantes, "ITEM"}, {&dstPagamento, "ITEM"}, {&dstComponentePagamento, "SUBITEM"},
             {&dstParcelasPagamento, "PARCELA"}})
        FNumerados.push_back({d, coluna, 0});
    // Read when a line is created, not now, so each new line takes the ID of the manifest current
    // at that time.
    auto idAtual = [this] { return TabelaPrincipal.FieldByName("ID")->AsInteger(); };
    // The handlers find their counter through numerado at each call and do not hold the loop's
    // reference. They dereference the result without a test, which relies on the dataset being
    // registered in FNumerados.
    for (TNumerado& n : FNumerados) {
        db::TIBDataSet* d = n.DataSet;
        const std::string coluna = n.Coluna;
        d->OnNewRecord = [this, d, coluna, idAtual](TDataSet& ds) {
            ds.FieldByName("ID")->SetAsInteger(idAtual());
            // The counter itself does not move until the line is posted. With the counter at 3 the
            // new line shows 4; if it is cancelled, the next attempt shows 4 again and no gap is
            // left.
            ds.FieldByName(coluna)->SetAsInteger(numerado(*d)->Contador + 1);
            if (d == &dstVeiculos) {
                ds.FieldByName("PROP_EMITENTE")->SetAsInteger(1);
            } else if (d == &dstAverbacao) {
                // Ties the endorsement to the insurance line the cursor is on. Its own ITEM counts
                // within that line, because filtrarSeguro reloads the counter each time the
                // insurance changes.
                ds.FieldByName("SEGURO_ITEM")->SetAsInteger(dstSeguro.FieldByName("ITEM")->AsInteger());
            } else if (d == &dstPagamento) {
                ds.FieldByName("VALOR_CONTRATO")->SetAsCurrency(0);
                ds.FieldByName("VALOR_ADIANTAMENTO")->SetAsCurrency(0);
                ds.FieldByName("ALTO_DESEMPENHO")->SetAsInteger(0);
            } else if (d == &dstComponentePagamento || d == &dstParcelasPagamento) {
                // SUBITEM and PARCELA number the detail within the payment; ITEM says which
                // payment it belongs to and is what filtrarPagamento filters on.
                ds.FieldByName("ITEM")->SetAsInteger(dstPagamento.FieldByName("ITEM")->AsInteger());
            }
        };
        d->AfterPost = [this, d, coluna](TDataSet& ds) {
            TNumerado& m = *numerado(*d);
            m.Contador = std::max(m.Contador, ds.FieldByName(coluna)->AsInteger());
        };
        d->AfterDelete = [this, d](TDataSet&) { recarregar(*numerado(*d)); };
    }
    // Drivers are told apart by CPF, so they have no counter and need a handler of their own to
    // receive the manifest's ID.
    dstMotoristas.OnNewRecord = [idAtual](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(idAtual());
        ds.FieldByName("TIPO_ENVIO")->SetAsInteger(1);
    };
    dstBancoPagamento.OnNewRecord = [this, idAtual](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(idAtual());
        // The bank row shares the number of its payment, which makes it a one-to-one companion of
        // that line.
        ds.FieldByName("ITEM")->SetAsInteger(dstPagamento.FieldByName("ITEM")->AsInteger());
    };
    dstAquaviario.OnNewRecord = [idAtual](TDataSet& ds) {
        ds.FieldByName("ID")->SetAsInteger(idAtual());
        ds.FieldByName("NUMERO_VIAGEM")->SetAsInteger(0);
        ds.FieldByName("TIPO_NAVEGACAO")->SetAsInteger(0);
        ds.FieldByName("TIPO_EMBARCACAO")->SetAsInteger(0);
    };
    // Endorsements follow the insurance line, the payment's details the payment.
    dstSeguro.AfterScroll = [this](TDataSet&) { filtrarSeguro(); };
    dstPagamento.AfterScroll = [this](TDataSet&) { filtrarPagamento(); };
    // The details must go before the payment does: at this point they are still filtered by its
    // ITEM, so emptying the three lists removes this payment's lines and leaves those of the
    // others. Once the payment was gone, the filter would move to another line.
    dstPagamento.BeforeDelete = [this](TDataSet&) {
        for (db::TIBDataSet* d : {&dstComponentePagamento, &dstParcelasPagamento, &dstBancoPagamento}) apagarLinhas(*d);
    };
    criarMemoria();
    ligarRegras();
}

// Builds the sets that live in memory: the list for including documents, and a copy of the payment
// with its components, instalments and bank. The copies have no manifest ID, just ITEM to join
// them. Call it once, after the database lists have their labels and FNumerados is filled.
void TDMManifesto::criarMemoria() {
    AdicionarCamposLista(cdsInclusaoDFe, "MUNICIPIO_DESCARREGAMENTO:s50 UF_DESCARREGAMENTO:s2 CHAVE_DFE:s44");
    cdsInclusaoDFe.FieldByName("MUNICIPIO_DESCARREGAMENTO")->SetDisplayLabel("Município de descarregamento");
    cdsInclusaoDFe.FieldByName("UF_DESCARREGAMENTO")->SetDisplayLabel("UF");
    cdsInclusaoDFe.FieldByName("CHAVE_DFE")->SetDisplayLabel("Chave da NF-e");
    const std::tuple<db::TClientDataSet*, db::TIBDataSet*, const char*> pagamento[] = {
        {&cdsPagamento, &dstPagamento,
         "ITEM:i CPF_CNPJ:s18 NOME:s120 DOC_ESTRANGEIRO:s20 VALOR_CONTRATO:n2 ALTO_DESEMPENHO:i TIPO_PAGAMENTO:i "
         "VALOR_ADIANTAMENTO:n2"},
        {&cdsComponentePagamento, &dstComponentePagamento, "ITEM:i SUBITEM:i TIPO:s2 DESCRICAO:s120 VALOR:n2"},
        {&cdsParcelaPagamento, &dstParcelasPagamento, "ITEM:i PARCELA:i DATA_VENCIMENTO:d VALOR:n2"},
        {&cdsBancoPagamento, &dstBancoPagamento,
         "ITEM:i NUMBANCO:s5 NOME_BANCO:s30 AGENCIA:s8 CNPJ_IPEF:s14 CHAVE_PIX:s60"}};
    for (const auto& [memoria, gemeo, campos] : pagamento) {
        AdicionarCamposLista(*memoria, campos);
        // Labels, formats and masks are taken from the database twin, so a change made there
        // reaches both. A field the twin does not have keeps its defaults.
        for (TField* f : memoria->Fields())
            if (TField* g = gemeo->FindField(f->FieldName())) {
                f->SetDisplayLabel(g->DisplayLabel());
                f->DisplayFormat = g->DisplayFormat;
                f->EditMask = g->EditMask;
            }
    }
    // CreateDataSet opens a client dataset from its field definitions, so the fields must have
    // been added before this point.
    for (db::TClientDataSet* c :
         {&cdsInclusaoDFe, &cdsPagamento, &cdsComponentePagamento, &cdsParcelaPagamento, &cdsBancoPagamento})
        c->CreateDataSet();
    // The counters are those of the database twins.
    cdsPagamento.OnNewRecord = [this](TDataSet& ds) {
        // The memory set has no counter of its own. Whatever reloads the counter of dstPagamento
        // therefore also changes the number the next payment in memory will get.
        ds.FieldByName("ITEM")->SetAsInteger(numerado(dstPagamento)->Contador + 1);
        ds.FieldByName("VALOR_CONTRATO")->SetAsCurrency(0);
        ds.FieldByName("VALOR_ADIANTAMENTO")->SetAsCurrency(0);
        ds.FieldByName("ALTO_DESEMPENHO")->SetAsInteger(0);
    };
    cdsPagamento.AfterPost = [this](TDataSet& ds) {
        TNumerado& n = *numerado(dstPagamento);
        n.Contador = std::max(n.Contador, ds.FieldByName("ITEM")->AsInteger());
    };
    // Moving to another payment has to narrow its details again and restart their numbering.
    cdsPagamento.AfterScroll = [this](TDataSet&) { filtrarPagamentoMemoria(); };
    cdsInclusaoDFe.AfterScroll = [this](TDataSet& ds) {
        FNomeInclusao = ds.FieldByName("MUNICIPIO_DESCARREGAMENTO")->AsString();
    };
    // The bank has null for twin and column because it is not numbered; the tests on g below skip
    // the counter for it.
    const std::tuple<db::TClientDataSet*, db::TIBDataSet*, const char*> filhos[] = {
        {&cdsComponentePagamento, &dstComponentePagamento, "SUBITEM"},
        {&cdsParcelaPagamento, &dstParcelasPagamento, "PARCELA"},
        {&cdsBancoPagamento, nullptr, nullptr}};
    for (const auto& [memoria, gemeo, coluna] : filhos) {
        // Plain copies for the lambdas, as structured bindings cannot be captured before C++20.
        // The pointers stay valid after the loop: they lead to member datasets and string
        // literals.
        db::TIBDataSet* g = gemeo;
        const char* col = coluna;
        memoria->OnNewRecord = [this, g, col](TDataSet& ds) {
            ds.FieldByName("ITEM")->SetAsInteger(cdsPagamento.FieldByName("ITEM")->AsInteger());
            // The counter holds the last number used within the current payment, so a payment with
            // instalments 1 and 2 in memory offers 3.
            if (g) ds.FieldByName(col)->SetAsInteger(numerado(*g)->Contador + 1);
        };
        if (g)
            memoria->AfterPost = [this, g, col](TDataSet& ds) {
                TNumerado& n = *numerado(*g);
                n.Contador = std::max(n.Contador, ds.FieldByName(col)->AsInteger());
            };
    }
}

// The in-memory counterpart of filtrarPagamento: shows the components, instalments and bank of the
// current payment by matching ITEM.
void TDMManifesto::filtrarPagamentoMemoria() {
    const bool linha = !cdsPagamento.IsEmpty();
    const std::string item = linha ? cdsPagamento.FieldByName("ITEM")->AsString() : std::string();
    for (db::TClientDataSet* d : {&cdsComponentePagamento, &cdsParcelaPagamento, &cdsBancoPagamento}) {
        d->SetFilter("ITEM = " + item);
        d->SetFiltered(true);
    }
    // To be read after the filters are set, since LerUltimoItem looks at the last visible row.
    // This overwrites the counters shared with the database lists, which is what makes numbering
    // in memory start from the memory rows.
    numerado(dstComponentePagamento)->Contador = LerUltimoItem(cdsComponentePagamento, "SUBITEM");
    numerado(dstParcelasPagamento)->Contador = LerUltimoItem(cdsParcelaPagamento, "PARCELA");
}

// Puts a detail line in edit only while the manifest itself is being edited, so a line cannot
// change under a manifest open for viewing. A line already in edit or insert is left as it is, and
// a source with no dataset is ignored.
void TDMManifesto::EditarDetalhe(db::TDataSource& Fonte) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !linhaEmEdicao(TabelaPrincipal)) return;
    if (db::TDataSet* d = Fonte.DataSet(); d && d->State() == db::TDataSetState::dsBrowse) d->Edit();
}

// Same conditions as EditarDetalhe, tied to the insurance list and not to whatever a data source
// points at.
void TDMManifesto::EditarSeguro() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !linhaEmEdicao(TabelaPrincipal)) return;
    if (dstSeguro.State() == db::TDataSetState::dsBrowse) dstSeguro.Edit();
}

// SoEditando decides whether the manifest must be in edit or insert. With false, a line may also
// be deleted while the manifest is in browse, and the delete events must cope with that, as the
// city lists do by calling Edit themselves.
void TDMManifesto::ExcluirDetalhe(db::TDataSource& Fonte, bool SoEditando) {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty()) return;
    if (SoEditando && !linhaEmEdicao(TabelaPrincipal)) return;
    if (db::TDataSet* d = Fonte.DataSet(); d && d->Active() && !d->IsEmpty()) d->Delete();
}

// Always asks for a manifest in edit, unlike ExcluirDetalhe, where the caller chooses.
void TDMManifesto::ExcluirSeguro() {
    if (!TabelaPrincipal.Active() || TabelaPrincipal.IsEmpty() || !linhaEmEdicao(TabelaPrincipal)) return;
    if (dstSeguro.Active() && !dstSeguro.IsEmpty()) dstSeguro.Delete();
}

// Defaulted here, where TREZoMDFe is a complete type, as deleting the object held by FMDFe
// requires.
TDMManifesto::~TDMManifesto() = default;

// Finds the counter by the dataset's address. The result is null for lists without numbering, such
// as drivers, cities or the payment's bank, so test it unless the dataset is known to be
// registered.
TDMManifesto::TNumerado* TDMManifesto::numerado(const TDataSet& DataSet) {
    for (TNumerado& n : FNumerados)
        if (n.DataSet == &DataSet) return &n;
    return nullptr;
}

const TDMManifesto::TNumerado* TDMManifesto::numerado(const TDataSet& DataSet) const {
    for (const TNumerado& n : FNumerados)
        if (n.DataSet == &DataSet) return &n;
    return nullptr;
}

// Gives the last number used, not the next one. A list without a counter answers 0, the same as an
// empty one.
int TDMManifesto::Contador(const TDataSet& DataSet) const {
    const TNumerado* n = numerado(DataSet);
    return n ? n->Contador : 0;
}

// Discards whatever the counter held and trusts the rows now visible, so it has to follow any
// change of filter or contents.
void TDMManifesto::recarregar(TNumerado& n) { n.Contador = LerUltimoItem(*n.DataSet, n.Coluna); }

// Takes the number from the last visible row and does not search for the highest, so the result
// depends on the order of the rows. A closed or empty dataset gives 0, which makes the first new
// line number 1; blank or non-numeric text also gives 0.
int TDMManifesto::LerUltimoItem(TDataSet& DataSet, const std::string& Coluna) {
    if (!DataSet.Active() || DataSet.IsEmpty()) return 0;
    const db::TBookmark b = DataSet.GetBookmark();
    DataSet.Last();
    const int r = rtl::StrToIntDef(rtl::Trim(DataSet.FieldByName(Coluna)->AsString()), 0);
    // The cursor returns to where it was, except in a filtered dataset, where it goes to the first
    // row. Code that reloads a filtered list must not count on the current line staying the same.
    if (DataSet.Filtered()) DataSet.First();
    else if (DataSet.BookmarkValid(b)) DataSet.GotoBookmark(b);
    return r;
}

// Derives the select from the fields of TabelaPrincipal, so a field added to CamposManifesto
// appears here by itself. A field that is not a real column of MANIFESTO needs its own branch
// below.
std::string TDMManifesto::GetSQLPrincipal() {
    std::string sql = "select ID";
    for (const TField* f : TabelaPrincipal.Fields()) {
        const std::string& n = f->FieldName();
        if (n == "ID") continue;
        // The time columns are cut out of the stored timestamps; BeforePost does the reverse when
        // the row is posted.
        if (n == "HORA_EMISSAO") sql += "\n, cast(DATAHORA_EMISSAO as TIME) HORA_EMISSAO";
        else if (n == "HORA_VIAGEM") sql += "\n, cast(DATAHORA_VIAGEM as TIME) HORA_VIAGEM";
        else if (n == "PLACA_VEICULO_TRACAO" || n == "PLACA_VEICULO_REBOQUE") {
            const bool tracao = n == "PLACA_VEICULO_TRACAO";
            // The limits equal the sizes of the two fields. Seven-character plates joined by ", "
            // take 25 characters for three: that fits the trailers' 30, but for traction the text
            // is cut at 20, in the middle of the third plate.
            const std::string t = tracao ? "20" : "30";
            sql += "\n, (select cast(substring(list(trim(PLACA), ', ') from 1 for " + t + ") as VARCHAR(" + t +
                   ")) from MANIFESTO_VEICULOS WHeRE ID = MANIFESTO.ID and TIPO = " + (tracao ? "0" : "1") + ") " + n;
        } else if (n == "QUANT_CTE" || n == "QUANT_NFE" || n == "QUANT_MDFE") {
            // Counts the manifest's documents by fiscal model: 57 for CT-e, 55 for NF-e and 58 for
            // MDF-e.
            const std::string m = n == "QUANT_CTE" ? "57" : n == "QUANT_NFE" ? "55" : "58";
            sql += "\n, (select cast(count(*) as DM_QUANTIDADE_INTEIRA) from MANIFESTO_DFE WHeRE ID = MANIFESTO.ID "
                   "and MODELO = '" + m + "') " + n;
        } else {
            sql += "\n, " + n;
        }
    }
    // The where clause must stay last, because the constructor appends "and ID = :ID" to this
    // text. Company 1 matches the value TabelaPrincipalNewRecord gives to a new manifest; a row
    // with another value would not be listed.
    return sql + "\nfrom MANIFESTO\nwhere EMPRESA_ID = 1";
}

// Parents stand before the lists that refer to them: the manifest first, insurance before its
// endorsements, the payment before its components, instalments and bank. Keep that order when
// adding a dataset.
void TDMManifesto::GetDataSets(TADataSets& DataSets) {
    DataSets = {&TabelaPrincipal,  &TabelaDetalhe,  &dstCarregamento, &dstDescarregamento,     &dstVeiculos,
                &dstMotoristas,    &dstLacres,      &dstPercurso,     &dstValePedagio,         &dstSeguro,
                &dstAverbacao,     &dstCIOT,        &dstContratantes, &dstPagamento,           &dstComponentePagamento,
                &dstParcelasPagamento, &dstBancoPagamento, &dstAquaviario};
}

// Moves the lists to a new connection. Each one is closed before its database is swapped, and none
// is reopened here.
void TDMManifesto::AoAlterarBancoDados() {
    TDMCadastro1xNQUARV::AoAlterarBancoDados();
    for (db::TIBDataSet* d : {&dstCarregamento, &dstDescarregamento, &dstVeiculos, &dstMotoristas, &dstLacres,
                              &dstPercurso, &dstValePedagio, &dstSeguro, &dstAverbacao, &dstCIOT, &dstContratantes,
                              &dstPagamento, &dstComponentePagamento, &dstBancoPagamento, &dstParcelasPagamento,
                              &dstAquaviario, &dstNFECodigo}) {
        if (d->Active()) d->Close();
        d->SetDatabase(FBancoDados);
        d->SetTransaction(&TRLocal);
    }
    // These helpers may still be tied to the previous connection. Once dropped, the numbering
    // module is created again on the new one at its next use.
    FNumeracao.reset();
    FImpressao.reset();
    // The configuration waits for a live connection; with none set, or one not yet connected, this
    // step is skipped.
    if (FBancoDados && FBancoDados->Connected()) ConfigurarMDFe();
}

void TDMManifesto::DataModuleCreate() {
    TDMCadastro1xNQUARV::DataModuleCreate();
    // Situation 1 is a cancelled manifest and 5 a closed one. A new manifest starts at 0 and gets
    // no highlight.
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(1), ui::clSilver, "Cancelado");
    AdicionarRegistroDestacado("SITUACAO", 0, rtl::Variant(5), ui::clGray, "Encerrado");
}

// ---- Numbering ----

TDMNotaFiscal& TDMManifesto::numeracao() {
    // Created at first use, because a manifest that is merely browsed needs no numbering. It has
    // no owner component, so the smart pointer alone decides when it is destroyed.
    if (!FNumeracao) FNumeracao = std::make_unique<TDMNotaFiscal>(nullptr, FBancoDados);
    return *FNumeracao;
}

// The configured number is the starting point of the search, not yet a number known to be free.
int TDMManifesto::NumeroConfigurado(const std::string& Modelo, const std::string& Serie) {
    return numeracao().LerConfiguracaoNumero(Modelo, Serie, 0);
}

int TDMManifesto::BuscarProximoNumero(const std::string& Modelo, const std::string& Serie, int Inicio) {
    return ProximoNumeroLivreTransporte(FBancoDados, TTabelaNumerada::Manifesto, Modelo, Serie, Inicio);
}

// Proposes a number while the manifest is being inserted; an existing one keeps its number even if
// its model or series is edited. Nothing is reserved at this stage: AntesConfirmar settles the
// number when saving.
void TDMManifesto::GetProximoNumero(TField&) {
    if (TabelaPrincipal.State() != db::TDataSetState::dsInsert) return;
    const std::string modelo = TabelaPrincipal.FieldByName("MODELO")->AsString();
    const std::string serie = TabelaPrincipal.FieldByName("SERIE")->AsString();
    // On a new manifest the model is set before the series, so the first change event ends here
    // and the second one finds both filled.
    if (modelo.empty() || serie.empty()) return;
    TabelaPrincipal.FieldByName("NUMERO")->SetAsInteger(
        BuscarProximoNumero(modelo, serie, NumeroConfigurado(modelo, serie)));
}

// ---- New manifest, current manifest ----

void TDMManifesto::TabelaPrincipalNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalNewRecord(DataSet);
    TParametros par(FBancoDados);
    auto f = [&](const char* c) -> TField& { return *DataSet.FieldByName(c); };
    f("EMPRESA_ID").SetAsInteger(1);
    // The emitter type follows the company's RAMOCOML parameter: "S" gives 1, anything else, an
    // empty value included, gives 2.
    f("TIPO_EMITENTE").SetAsInteger(rtl::Trim(par.GetParametro("RAMOCOML")) == "S" ? 1 : 2);
    f("TIPO_TRANSPORTADOR").Clear();
    f("MODALIDADE").SetAsInteger(1);
    std::string rntrc;
    LerConfiguracao("parametros.RNTRC", "", false, rntrc, FBancoDados);
    f("RNTRC").SetAsString(rntrc);
    // Setting these two fields fires their change events, which fill in NUMERO; that is why no
    // number is assigned here.
    f("MODELO").SetAsString("58");
    f("SERIE").SetAsString("1");
    // On the state's clock, as the document and its key carry it.
    const rtl::TDateTime agora = AgoraNoFuso(par.GetUF(), TTimeZoneConf());
    f("DATAHORA_EMISSAO").SetAsDateTime(agora);
    // The time field needs the same instant as the date. BeforePost takes the time of day from it,
    // so leaving it empty would store the emission as midnight.
    f("HORA_EMISSAO").SetAsDateTime(agora);
    f("TIPO_EMISSAO").SetAsInteger(1);
    f("VALOR_TOTAL_CARGA").SetAsCurrency(0);
    f("TIPO_UNIDADE").SetAsString("01");
    f("PESOB_TOTAL").SetAsFloat(0);
    f("CANAL_VERDE").SetAsInteger(0);
    f("CARREGAMENTO_POSTERIOR").SetAsInteger(0);
    f("SITUACAO").SetAsInteger(0);
    f("MDFE_TIPO_ENVIO_PAGAMENTO").SetAsInteger(0);
    // Opens the waterway row along with the new manifest, whatever the mode. If the mode turns out
    // not to be 3, limparModal removes it on saving.
    PrepararAquaviario();
}

// Links the document to the manifest and clears the remembered city name, which would otherwise
// still be that of the previously selected document.
void TDMManifesto::TabelaDetalheNewRecord(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheNewRecord(DataSet);
    DataSet.FieldByName("ID")->SetAsInteger(TabelaPrincipal.FieldByName("ID")->AsInteger());
    DataSet.FieldByName("TIPO_ENVIO")->SetAsInteger(1);
    FNomeCidadeDocumento.clear();
}

// Keeps the remembered city name equal to that of the current document.
void TDMManifesto::TabelaDetalheAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaDetalheAfterScroll(DataSet);
    FNomeCidadeDocumento = DataSet.FieldByName("NOME_CIDADE")->AsString();
}

// The parameter is read when the query opens, so a new ID takes effect only through closing and
// opening again. Closing gives up the lines loaded before.
void TDMManifesto::reabrir(db::TIBDataSet& DataSet, int Id) {
    DataSet.Close();
    DataSet.ParamByName("ID")->SetAsInteger(Id);
    DataSet.Open();
}

// Loads the details of the manifest the cursor has reached. Each list is reopened first and its
// counter reloaded after, since the counter is read from the rows.
void TDMManifesto::TabelaPrincipalAfterScroll(TDataSet& DataSet) {
    TDMCadastro1xNQUARV::TabelaPrincipalAfterScroll(DataSet);
    // During a save the lists must stay as they are: reopening them here would drop detail lines
    // still waiting in the cached updates.
    if (FGravando) return;
    // With no current manifest the lists are opened for ID 0, so they do not go on showing the
    // lines of the previous one.
    const int id = TabelaPrincipal.Active() && !TabelaPrincipal.IsEmpty() ? TabelaPrincipal.FieldByName("ID")->AsInteger()
                                                                           : 0;
    reabrir(TabelaDetalhe, id);
    for (db::TIBDataSet* d : {&dstLacres, &dstVeiculos, &dstMotoristas, &dstPercurso, &dstValePedagio, &dstSeguro,
                              &dstAverbacao}) {
        reabrir(*d, id);
        // Drivers are opened in this loop but have no counter, hence the test.
        if (TNumerado* n = numerado(*d)) recarregar(*n);
    }
    recarregar(*numerado(dstSeguro));
    // The two city lists take a second parameter, so reabrir does not suffice. They read the same
    // table, split by TIPO.
    for (auto [d, tipo] : {std::pair{&dstCarregamento, 0}, std::pair{&dstDescarregamento, 1}}) {
        d->Close();
        d->ParamByName("ID")->SetAsInteger(id);
        d->ParamByName("TIPO")->SetAsInteger(tipo);
        d->Open();
    }
    for (db::TIBDataSet* d : {&dstCIOT, &dstContratantes, &dstPagamento, &dstComponentePagamento,
                              &dstParcelasPagamento, &dstBancoPagamento}) {
        reabrir(*d, id);
        if (TNumerado* n = numerado(*d)) recarregar(*n);
    }
    // The child lists were opened after their parents, so a filter set while the parent scrolled
    // may have met the previous manifest's rows. Setting it again now works on the final contents.
    filtrarSeguro();
    filtrarPagamento();
    AbrirAquaviario();
}

void TDMManifesto::filtrarSeguro() {
    if (!dstAverbacao.Active()) return;
    const bool linha = dstSeguro.Active() && !dstSeguro.IsEmpty();
    dstAverbacao.SetFilter(linha ? "SEGURO_ITEM = " + dstSeguro.FieldByName("ITEM")->AsString() : "SEGURO_ITEM = ");
    dstAverbacao.SetFiltered(true);
    recarregar(*numerado(dstAverbacao));
}

void TDMManifesto::filtrarPagamento() {
    const bool linha = dstPagamento.Active() && !dstPagamento.IsEmpty();
    const std::string item = linha ? dstPagamento.FieldByName("ITEM")->AsString() : std::string();
    for (db::TIBDataSet* d : {&dstComponentePagamento, &dstParcelasPagamento, &dstBancoPagamento}) {
        // A payment scroll can arrive before its detail lists are open, for instance while the
        // manifest's lists are being loaded.
        if (!d->Active()) continue;
        d->SetFilter("ITEM = " + item);
        d->SetFiltered(true);
    }
    // The bank is missing from this loop because it has no counter to reload.
    for (db::TIBDataSet* d : {&dstComponentePagamento, &dstParcelasPagamento})
        if (d->Active()) recarregar(*numerado(*d));
}

// Opens the waterway row for the current manifest, unless it is already loaded. The early return
// matters: PrepararAquaviario and limparModal both come through here, and a needless reopening
// would throw away what the user has typed in that row.
void TDMManifesto::AbrirAquaviario() {
    const int id = TabelaPrincipal.FieldByName("ID")->AsInteger();
    if (dstAquaviario.Active() && dstAquaviario.ParamByName("ID")->AsInteger() == id &&
        (dstAquaviario.IsEmpty() || dstAquaviario.FieldByName("ID")->AsInteger() == id))
        return;
    reabrir(dstAquaviario, id);
}

// Leaves the waterway row ready to be typed in, appending one if the manifest has none. If the row
// is already in edit or insert, nothing happens, so repeated calls are harmless.
void TDMManifesto::PrepararAquaviario() {
    AbrirAquaviario();
    if (dstAquaviario.State() != db::TDataSetState::dsBrowse) return;
    if (dstAquaviario.IsEmpty()) dstAquaviario.Append();
    else dstAquaviario.Edit();
}

// ---- Save ----

void TDMManifesto::limparModal() {
    const int modalidade = TabelaPrincipal.FieldByName("MODALIDADE")->AsInteger();
    // For modes 2, 3 and 4 the vehicles, drivers, CIOT, toll vouchers, contractors and seals are
    // deleted, and RNTRC and the vehicle category are cleared. Lines typed before the user
    // switched from mode 1 would otherwise be saved with the manifest.
    if (modalidade == 2 || modalidade == 3 || modalidade == 4) {
        for (db::TIBDataSet* d : {&dstVeiculos, &dstMotoristas, &dstCIOT, &dstValePedagio, &dstContratantes, &dstLacres})
            apagarLinhas(*d);
        if (TabelaPrincipal.State() == db::TDataSetState::dsBrowse) TabelaPrincipal.Edit();
        TabelaPrincipal.FieldByName("RNTRC")->Clear();
        TabelaPrincipal.FieldByName("CATEGORIA_VEICULAR")->Clear();
    }
    // Makes sure the row examined below is this manifest's and not one left from another.
    AbrirAquaviario();
    if (modalidade != 3) {
        // PrepararAquaviario usually leaves this row in edit or insert. Cancelling first drops a
        // blank row that was just appended; the loop then deletes one that had been stored
        // earlier.
        if (linhaEmEdicao(dstAquaviario)) dstAquaviario.Cancel();
        apagarLinhas(dstAquaviario);
    }
}

// If the base class cancels the save, it stops before limparModal, so a refused save does not
// delete any detail line.
void TDMManifesto::AntesGravar(bool& Cancelar) {
    TDMCadastro1xNQUARV::AntesGravar(Cancelar);
    if (Cancelar) return;
    // Decided here and remembered for AntesConfirmar. The second test catches a new manifest that
    // has already been posted to the cache: it is no longer in insert state but has still to reach
    // the database.
    FNovoGravando = TabelaPrincipal.State() == db::TDataSetState::dsInsert ||
                    TabelaPrincipal.UpdateStatus() == db::TUpdateStatus::usInserted;
    FNumeroCorrigido = 0;
    limparModal();
}

// Settles the number inside the save's transaction, TRLocal, and just for new manifests; an edited
// one leaves at the first test with its number untouched.
void TDMManifesto::AntesConfirmar() {
    TDMCadastro1xNQUARV::AntesConfirmar();
    if (!FNovoGravando) return;
    // The next number stored with the manifest; a number another station
    // saved meanwhile moves to the next free one.
    const int numero = TabelaPrincipal.FieldByName("NUMERO")->AsInteger();
    const int mantido = ConfirmarNumeroTransporte(FBancoDados, TRLocal, numeracao(), TTabelaNumerada::Manifesto,
                                                  TabelaPrincipal.FieldByName("MODELO")->AsString(),
                                                  TabelaPrincipal.FieldByName("SERIE")->AsString(),
                                                  TabelaPrincipal.FieldByName("ID")->AsInteger(), numero, AoBloquearNumero,
                                                  FImportando, !FImportando || FImportandoProprio);
    // Zero means the number was kept. If 120 was proposed but taken meanwhile and 121 was free,
    // mantido is 121 and that value is recorded for AposGravar.
    if (mantido != numero) FNumeroCorrigido = mantido;
}

void TDMManifesto::AposGravar() {
    TDMCadastro1xNQUARV::AposGravar();
    FNovoGravando = false;
    if (FNumeroCorrigido != 0) {
        FNumeroCorrigido = 0;
        // The change of number was made during confirmation, after the row had its values, so the
        // screen may still show the old one; reading the record again brings in the number that
        // was stored.
        TabelaPrincipal.RefreshRecord();
    }
}

}  // namespace quarv
