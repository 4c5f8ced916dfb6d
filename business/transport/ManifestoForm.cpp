#include "business/transport/ManifestoForm.h"

#include <memory>
#include <tuple>

#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "business/transport/ManifestoDados.h"
#include "business/transport/ArquivosTransporte.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "registers/CidadesDados.h"
#include "registers/UnitBancos.h"

namespace quarv {

namespace {

using FmItens = std::initializer_list<std::pair<const char*, const char*>>;

const FmItens FmFormasEmissao = {{"Normal", "1"}, {"Contingência", "2"}};
const FmItens FmSituacoes = {{"Normal", "0"},   {"Cancelado", "1"}, {"Inutilizado", "2"},
                             {"Denegado", "3"}, {"Encerrado", "5"}};
const FmItens FmTiposEmitente = {{"1-Prestador de serviço de transporte", "1"},
                                 {"2-Transportador de carga própria", "2"},
                                 {"3-Transportador que emitirá CT-e Globalizado", "3"}};
const FmItens FmTiposTransportador = {{"", ""},
                                      {"ETC - Empresa de transporte de cargas", "1"},
                                      {"TAC - Transportador autônomo de cargas", "2"},
                                      {"CTC - Cooperativa de transporte de cargas", "3"}};
const FmItens FmModalidades = {{"Rodoviário", "1"}, {"Aéreo", "2"}, {"Aquaviário", "3"}, {"Ferroviário", "4"}};
const FmItens FmUnidades = {{"01 - KG", "01"}, {"02 - TON", "02"}};
const FmItens FmTiposCarga = {{"01-Granel sólido", "01"},
                              {"02-Granel líquido", "02"},
                              {"03-Frigorificada", "03"},
                              {"04-Conteinerizada", "04"},
                              {"05-Carga geral", "05"},
                              {"06-Neogranel", "06"},
                              {"07-Perigosa (granel sólido)", "07"},
                              {"08-Perigosa (granel líquido)", "08"},
                              {"09-Perigosa (carga frigorificada)", "09"},
                              {"10-Perigosa (conteinerizada)", "10"},
                              {"11-Perigosa (carga geral)", "11"}};
const FmItens FmCategorias = {{"", ""},
                              {"01-2 eixos", "02"},
                              {"02-3 eixos", "04"},
                              {"03-4 eixos", "06"},
                              {"04-5 eixos", "07"},
                              {"05-6 eixos", "08"},
                              {"06-7 eixos", "10"},
                              {"07-8 eixos", "11"},
                              {"08-9 eixos", "12"},
                              {"09-10 eixos", "13"},
                              {"10-Acima de 10 eixos", "14"}};
const FmItens FmTiposRodado = {{"", ""},
                               {"00 - Não aplicável", "0"},
                               {"01 - Truck", "1"},
                               {"02 - Toco", "2"},
                               {"03 - Cavalo mecânico", "3"},
                               {"04 - VAN", "4"},
                               {"05 - Utilitário", "5"},
                               {"06 - Outros", "6"}};
const FmItens FmTiposCarroceria = {{"", ""},
                                   {"00 - Não aplicável", "0"},
                                   {"01 - Aberta", "1"},
                                   {"02 - Fechada/Baú", "2"},
                                   {"03 - Granelera", "3"},
                                   {"04 - Porta Container", "4"},
                                   {"05 - Sider", "5"}};
const FmItens FmTiposVeiculo = {{"0 - Tração", "0"}, {"1 - Reboque", "1"}};
const FmItens FmPropriedades = {{"Próprio", "0"}, {"Terceiro", "1"}};
const FmItens FmTiposProprietario = {{"0 - TAC Agregado", "0"}, {"1 - TAC Independente", "1"}, {"2 - Outros", "2"}};
const FmItens FmTiposNavegacao = {{"0-Interior", "0"}, {"1-Cabotagem", "1"}};
const FmItens FmResponsaveisSeguro = {
    {"Emitente do MDF-e", "1"}, {"Responsável pela contratação do serviço de transporte (contratante)", "2"}};
const FmItens FmTiposPagamento = {{"0 - Pagamento à vista", "0"}, {"1 - Pagamento a prazo", "1"}};
// The vessel types, value then text.
const FmItens FmTiposEmbarcacao = {
    {"00", "não identificado"}, {"43", "AHTS (REBOQUE E MANUSEIO DE ÂNCORAS)"}, {"01", "ALVARENGA"},
    {"39", "BALSA"}, {"53", "BALSA MOTORIZADA"}, {"02", "BARCACA"}, {"03", "BARCACA PROPULSADA"},
    {"52", "BARCO A MOTOR"}, {"16", "CABREA/GUINDASTE"}, {"25", "CARGA PESADA"}, {"04", "CARGUEIRO"},
    {"05", "CATAMARA MISTO"}, {"06", "CATAMARA PASSAGEIROS"}, {"07", "CHATA CARGUEIRA"}, {"08", "CHATA GRANELEIRA"},
    {"09", "CHATA MISTA"}, {"10", "CHATA TANQUE"}, {"37", "DRAGA"}, {"40", "DSV(APOIO E MERGULHO)"},
    {"11", "EMPURRADOR"}, {"12", "ESTIMULACAO"}, {"13", "FERRY BOAT"}, {"14", "FLOTEL"}, {"15", "FLUTUANTE"},
    {"26", "FRIGORIFICO"}, {"27", "GLP"}, {"28", "GRANELEIRO"}, {"17", "LANCHA MISTA"}, {"18", "LANCHA PASSAGEIROS"},
    {"19", "LANCHA PRATICO"}, {"51", "LANÇAMENTO DE LINHAS"}, {"20", "MANUSEIO DE ESPIAS"},
    {"29", "MINERO-PETROLEIRO"}, {"54", "MPSV"}, {"30", "MULTI-PROPOSITO"}, {"31", "NAVIO CISTERNA"},
    {"38", "OUTROS"}, {"32", "PASSAGEIROS"}, {"48", "PATROL VESSEL"}, {"55", "PESQUEIRO"}, {"21", "PESQUISA"},
    {"33", "PETROLEIRO"}, {"34", "PORTA CONTEINER"}, {"56", "PSV"}, {"22", "REBOCADOR"}, {"36", "RO-RO"},
    {"42", "ROV"}, {"46", "RSV"}, {"23", "SUPRIMENTO"}, {"41", "SWATH"}, {"47", "TANQUE GLP"},
    {"50", "TANQUE GNL"}, {"35", "TANQUE QUIMICO"}, {"24", "TRANSBORDADOR"}, {"44", "UT 4.000"},
    {"45", "UT 750"}};

constexpr ui::TKey fmF5 = 116;

ui::TDBValueComboBox* fmLista(ui::TComponent& dono, ui::TWinControl* pai, const std::string& nome,
                              const std::string& rotulo, db::TDataSource* fonte, const char* campo, FmItens itens,
                              int x, int y, int largura) {
    RotuloCadastro(dono, pai, "lb" + nome.substr(2), rotulo, x, y);
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &dono, nome, x, y + 16, largura, 21);
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    for (const auto& [texto, valor] : itens) {
        c->Items().Add(texto);
        c->Values().Add(valor);
    }
    return c;
}

ui::TButton* fmAcao(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                    int largura, std::function<void()> f, const char* dica = nullptr) {
    auto* b = ui::Place<ui::TButton>(pai, &dono, nome, x, y, largura, 23, texto);
    b->OnClick = [f = std::move(f)](ui::TObject*) { MostrandoErro(f); };
    if (dica) {
        b->SetHint(dica);
        b->ShowHint = true;
    }
    return b;
}

ui::TDBNavigator* fmNavegador(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, db::TDataSource* fonte,
                              int x, int y) {
    auto* n = ui::Place<ui::TDBNavigator>(pai, &dono, nome, x, y, 240, 25);
    n->SetDataSource(fonte);
    n->SetHints({"Primeiro", "Anterior", "Próximo", "Último", "Novo", "Excluir", "Alterar", "Confirmar", "Cancelar",
                 "Atualizar"});
    n->ConfirmDelete = false;
    return n;
}

ui::TGroupBox* fmGrupo(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* titulo, int x, int y,
                       int largura, int altura) {
    return ui::Place<ui::TGroupBox>(pai, &dono, nome, x, y, largura, altura, titulo);
}

// An edit and its label.
void fmComRotulo(std::vector<ui::TControl*>& v, ui::TComponent& dono, ui::TControl* c) {
    v.push_back(c);
    if (auto* l = dynamic_cast<ui::TControl*>(dono.FindComponent("lb" + c->Name().substr(2)))) v.push_back(l);
}

void fmHabilitarComRotulo(ui::TComponent& dono, ui::TControl* c, bool sim) {
    c->SetEnabled(sim);
    if (auto* l = dynamic_cast<ui::TControl*>(dono.FindComponent("lb" + c->Name().substr(2)))) l->SetEnabled(sim);
}

bool fmVazio(db::TDataSet& d, const char* c) {
    db::TField* f = d.FindField(c);
    return !f || f->IsNull() || rtl::Trim(f->AsString()).empty();
}

}  // namespace

TFormManifesto::TFormManifesto(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormManifesto::TFormManifesto(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

TFormManifesto::~TFormManifesto() {
    for (db::TDataSource* d :
         {&dsVeiculos, &dsMotoristas, &dsLacres, &dsValePedagio, &dsAquaviario, &dsSeguro, &dsAverbacao,
          &dsCarregamento, &dsDescarregamento, &dsPercurso, &dsCIOT, &dsContratantes, &dsPagamento,
          &dsParcelasPagamento, &dsComponentePagamento, &dsBancoPagamento, &DsDetalhe}) {
        d->OnDataChange = nullptr;
        d->OnStateChange = nullptr;
    }
    if (chkVeiculoEmitente) chkVeiculoEmitente->OnClick = nullptr;
    for (db::TDataSource* d : {&dsVeiculos, &dsMotoristas, &dsPagamento}) d->SetDataSet(nullptr);
}

TDMManifesto& TFormManifesto::DMManifesto() const { return *static_cast<TDMManifesto*>(FDM); }

TDMCadastro* TFormManifesto::CriarDM() {
    auto* dm = ui::New<TDMManifesto>(this);
    return dm;
}

bool TFormManifesto::navegando() const {
    return DSLocal.State() == db::TDataSetState::dsBrowse && FDM && FDM->TabelaPrincipal.Active() &&
           !FDM->TabelaPrincipal.IsEmpty();
}

bool TFormManifesto::editando() const { return db::InEditModes(DSLocal.State()); }

void TFormManifesto::montar() {
    SetName("FormManifesto");
    SetCaption("Manifesto de Documentos Fiscais");
    SetClientWidth(1110);
    SetClientHeight(700);
    KeyPreview = true;
    btnDefinirValorSequencia->SetVisible(false);
    TSPrincipal->SetCaption("&1 Principal");
    auto pagina = [this](const char* nome, const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetName(nome);
        p->SetCaption(titulo);
        p->SetPageControl(PCEdicao);
        return p;
    };
    TSTransportador = pagina("TSTransportador", "&2 Transporte");
    tsSeguro = pagina("tsSeguro", "&3 Seguro");
    tsPagamento = pagina("tsPagamento", "&4 Pagamento do frete");
    montarPrincipal();
    montarTransporte();
    montarSeguro();
    montarPagamento();
    montarAcoes();
}

void TFormManifesto::montarPrincipal() {
    ui::TWinControl* p = SBEdicao;
    CampoCadastro(*this, p, "edID", "ID", "ID", 8, 4, 50)->SetReadOnly(true);
    CampoCadastro(*this, p, "edModelo", "Modelo", "MODELO", 64, 4, 40);
    edSerie = CampoCadastro(*this, p, "edSerie", "Série", "SERIE", 110, 4, 36);
    CampoCadastro(*this, p, "edNumero", "Número", "NUMERO", 152, 4, 64);
    CampoCadastro(*this, p, "edEmissao", "Emissão", "DATAHORA_EMISSAO", 222, 4, 84);
    CampoCadastro(*this, p, "edHoraEmissao", "Hora", "HORA_EMISSAO", 312, 4, 60);
    fmLista(*this, p, "cbFormaEmissao", "Forma de emissão", &DSLocal, "TIPO_EMISSAO", FmFormasEmissao, 378, 4, 100);
    edChaveMDFe = CampoCadastro(*this, p, "edChaveMDFe", "Chave do MDF-e", "MDFE_CHAVE", 484, 4, 300);
    edChaveMDFe->SetReadOnly(true);
    btnConsultarNFe = fmAcao(*this, p, "btnConsultarNFe", "Consultar", 788, 19, 70, [this] { ConsultarClick(); },
                             "Consultar situação do MDF-e");
    fmLista(*this, p, "cbSituacao", "Situação", &DSLocal, "SITUACAO", FmSituacoes, 864, 4, 110);

    cbTipoEmitente =
        fmLista(*this, p, "cbTipoEmitente", "Tipo do emitente", &DSLocal, "TIPO_EMITENTE", FmTiposEmitente, 8, 44, 260);
    fmLista(*this, p, "cbTipoTransportador", "Tipo do transportador", &DSLocal, "TIPO_TRANSPORTADOR",
            FmTiposTransportador, 274, 44, 240);
    cbModalidade = fmLista(*this, p, "cbModalidade", "Modalidade", &DSLocal, "MODALIDADE", FmModalidades, 520, 44, 100);
    cbModalidade->SetEnabled(false);
    CampoCadastro(*this, p, "edDataViagem", "Data da viagem", "DATAHORA_VIAGEM", 626, 44, 84);
    CampoCadastro(*this, p, "edHoraViagem", "Hora", "HORA_VIAGEM", 716, 44, 60);
    int x = 782;
    for (const auto& [nome, rotulo, campo] : {std::tuple{"edQuantCTe", "Quant. CTe", "QUANT_CTE"},
                                             std::tuple{"edQuantNFe", "Quant. NFe", "QUANT_NFE"},
                                             std::tuple{"edQuantMDFe", "Quant. MDFe", "QUANT_MDFE"}}) {
        CampoCadastro(*this, p, nome, rotulo, campo, x, 44, 64)->SetReadOnly(true);
        x += 70;
    }

    ui::TDBEdit* total = CampoCadastro(*this, p, "edValorTotalCarga", "Valor total da carga", "VALOR_TOTAL_CARGA", 8, 84, 120);
    ui::TFont negrito = total->Font();
    negrito.Style |= ui::fsBold;
    total->SetFont(negrito);
    fmLista(*this, p, "edUnMedida", "Un. medida", &DSLocal, "TIPO_UNIDADE", FmUnidades, 134, 84, 90);
    CampoCadastro(*this, p, "edPesoBrutoTotal", "Peso bruto total", "PESOB_TOTAL", 230, 84, 110);
    auto marca = [&](const char* nome, const char* texto, const char* campo, int xx, int yy) {
        auto* c = ui::Place<ui::TDBCheckBox>(p, this, nome, xx, yy, 220, 19, texto);
        c->SetDataSource(&DSLocal);
        c->SetDataField(campo);
        c->ValueChecked = "1";
        c->ValueUnchecked = "0";
        return c;
    };
    marca("chkCanalVerde", "Participação no Canal Verde", "CANAL_VERDE", 350, 100);
    marca("chkCarregamentoPosterior", "Carregamento posterior", "CARREGAMENTO_POSTERIOR", 580, 100);

    RotuloCadastro(*this, p, "lbInfAdicionais", "Informações adicionais de interesse do fisco", 8, 126);
    auto* m = ui::Place<ui::TDBMemo>(p, this, "mmInfAdicionais", 8, 142, 484, 44);
    m->SetDataSource(&DSLocal);
    m->SetDataField("INFORMACOES_ADICIONAIS");
    RotuloCadastro(*this, p, "lbInfComplementares", "Informações complementares", 498, 126);
    m = ui::Place<ui::TDBMemo>(p, this, "mmInfComplementares", 498, 142, 484, 44);
    m->SetDataSource(&DSLocal);
    m->SetDataField("INFORMACOES_COMPLEMENTARES");

    // Cargo: the predominant product, or the places of a single load.
    tsCarga = ui::Place<ui::TTabSet>(p, this, "tsCarga", 8, 192, 300, 21);
    for (const char* t : {"Produto predominante", "Lotação"}) tsCarga->Tabs().Add(t);
    tsCarga->TabsChanged();
    pnProduto = PainelCadastro(*this, p, "pnProduto", 8, 214, 974, 46);
    pnLotacao = PainelCadastro(*this, p, "pnLotacao", 8, 214, 974, 46);
    fmLista(*this, pnProduto, "cbTipoCarga", "Tipo da carga", &DSLocal, "TIPO_CARGA", FmTiposCarga, 0, 0, 200);
    ui::TDBEdit* produto = CampoCadastro(*this, pnProduto, "edProdutoPredominante", "Nome do produto predominante",
                                         &DSLocal, "PRODUTO_PREDOMINANTE", 206, 0, 380);
    produto->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == fmF5) MostrandoErro([this] { DMManifesto().PesquisarProdutoPredominante(); });
    };
    CampoCadastro(*this, pnProduto, "edGTIN", "Código de barras (GTIN)", &DSLocal, "GTIN", 592, 0, 150);
    ui::TDBEdit* ncm = CampoCadastro(*this, pnProduto, "edNCM", "NCM", &DSLocal, "NCM", 748, 0, 90);
    ncm->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == fmF5) MostrandoErro([this] { DMManifesto().PesquisarNCM(); });
    };
    fmAcao(*this, pnProduto, "btnPesquisarNCM", "...", 842, 15, 24, [this] { DMManifesto().PesquisarNCM(); },
           "Pesquisar (F5)");
    RotuloCadastro(*this, pnLotacao, "lbLocalCarregamento", "Local de carregamento", 0, 0);
    RotuloCadastro(*this, pnLotacao, "lbLocalDescarregamento", "Local de descarregamento", 480, 0);
    auto lugar = [&](bool carga, int x0) {
        const std::string lado = carga ? "Carregamento" : "Descarregamento";
        const std::string sufixo = carga ? "CARREGAMENTO" : "DESCARREGAMENTO";
        ui::TDBEdit* cep = CampoCadastro(*this, pnLotacao, "edCEP" + lado, "CEP:", &DSLocal, "CEP_" + sufixo, x0, 4, 100);
        ui::TDBEdit* lat =
            CampoCadastro(*this, pnLotacao, "edLatitude" + lado, "Lat.:", &DSLocal, "LATITUDE_" + sufixo, x0 + 106, 4, 110);
        ui::TDBEdit* lon = CampoCadastro(*this, pnLotacao, "edLongitude" + lado, "Long.:", &DSLocal,
                                         "LONGITUDE_" + sufixo, x0 + 222, 4, 110);
        (carga ? edCEPCarregamento : edCEPDescarregamento) = cep;
        lat->AceitaNegativo = lon->AceitaNegativo = true;   // south and west
        (carga ? edLatitudeCarregamento : edLatitudeDescarregamento) = lat;
        (carga ? edLongitudeCarregamento : edLongitudeDescarregamento) = lon;
        // A CEP left with only its mask is no CEP.
        cep->OnKeyDown = [cep, sufixo, this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k != ui::VK_BACK && k != ui::VK_TAB && k != ui::VK_RETURN && k != ui::VK_DELETE) return;
            if (!rtl::SomenteNumeros(cep->Text()).empty() || !editando()) return;
            FDM->TabelaPrincipal.FieldByName("CEP_" + sufixo)->Clear();
            cep->Modified = false;
        };
        for (ui::TDBEdit* e : {cep, lat, lon}) e->OnChange = [this, carga](ui::TObject*) { RegraLocal(carga); };
    };
    lugar(true, 0);
    lugar(false, 480);
    pnLotacao->SetVisible(false);
    tsCarga->OnChange = [this](ui::TObject*) {
        const bool produto = tsCarga->TabIndex() == 0;
        pnProduto->SetVisible(produto);
        pnLotacao->SetVisible(!produto);
    };

    // Documents, and the places.
    auto* principal = PainelCadastro(*this, p, "pnPrincipal", 8, 264, 974, 338);
    pnDocFiscais = PainelCadastro(*this, principal, "pnDocFiscais", 0, 0, 974, 190);
    pnDocFiscais->SetAlign(ui::alTop);
    RotuloCadastro(*this, pnDocFiscais, "lbDocFiscais", "D O C U M E N T O S   F I S C A I S", 0, 4);
    btnIncluirDFe = fmAcao(*this, pnDocFiscais, "btnIncluirDFe", "Incluir", 560, 0, 130,
                           [this] { DMManifesto().IncluirDFe(); }, "Incluir documento fiscal");
    btnImprimirInclusaoDFe = fmAcao(*this, pnDocFiscais, "btnImprimirInclusaoDFe", "Visualizar inclusão", 694, 0, 130,
                                    [this] { DMManifesto().ImprimirInclusaoDFe(); },
                                    "Visualizar impressão da inclusão de documento fiscal");
    btnEnviarInclusaoDFe = fmAcao(*this, pnDocFiscais, "btnEnviarInclusaoDFe", "Enviar inclusão", 828, 0, 130,
                                  [this] { DMManifesto().EnviarInclusaoDFe(); }, "Enviar inclusão de documento fiscal");
    auto* detalhe = PainelCadastro(*this, pnDocFiscais, "pnDetalhe", 0, 26, 974, 164);
    // The base form's detail grid fills this page.
    GrdDetalhe->SetParent(detalhe);
    GrdDetalhe->SetAlign(ui::alClient);
    GrdDetalhe->Columns().Clear();
    for (const TColunaCadastro& c :
         {TColunaCadastro{"NOME_CIDADE", "Cidade", 189}, TColunaCadastro{"UF", "UF", 23}, TColunaCadastro{"MODELO", "Mod.", 36},
          TColunaCadastro{"DFE_CHAVE", "Chave do documento", 280},
          TColunaCadastro{"SEGCODBARRA_DFE", "Segundo código de barras", 254}, TColunaCadastro{"REENTREGA", "Reentrega", 60}}) {
        ui::TColumn* col = GrdDetalhe->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
    for (int i : {1, 2}) {
        GrdDetalhe->Columns()[i]->ReadOnly = true;
        GrdDetalhe->Columns()[i]->Color = ui::clBtnFace;
    }
    GrdDetalhe->Columns()[3]->ButtonStyle = ui::TColumn::cbsEllipsis;
    MenuDocumento = new ui::TPopupMenu(this);
    MenuDocumento->SetName("MenuDocumento");
    const char* entradas[] = {"Documento fiscal de entrada de emissão por terceiros...",
                              "Nota fiscal de emissão própria...", "Conhecimento de transporte de emissão própria...",
                              "Manifesto de documentos fiscais de emissão própria..."};
    for (int tag = 0; tag < 4; ++tag) {
        auto* item = new ui::TMenuItem(this);
        item->SetName("mnuDocumento" + std::to_string(tag));
        item->SetCaption(entradas[tag]);
        item->Tag = tag;
        item->OnClick = [this, tag](ui::TObject*) { MostrandoErro([this, tag] { DMManifesto().PesquisarDocumento(tag); }); };
        MenuDocumento->Items().Add(item);
    }
    GrdDetalhe->OnEditButtonClick = [this](ui::TObject*) {
        MenuDocumento->Popup(GrdDetalhe->Left() + 200, GrdDetalhe->Top() + 40);
    };
    auto* locais = PainelCadastro(*this, principal, "pnLocais", 0, 194, 974, 144);
    auto lugarGrade = [&](const char* nome, db::TDataSource* fonte, const char* titulo, int xx, int largura,
                          std::initializer_list<TColunaCadastro> colunas) {
        RotuloCadastro(*this, locais, std::string("lb") + (nome + 3), titulo, xx, 0);
        ui::TDBGrid* g = GradeCadastro(*this, locais, nome, fonte, colunas, xx, 16, largura, 126);
        NavegacaoGradeEdicao(*g, [this] { return editando(); });
        return g;
    };
    grdCarregamento = lugarGrade("grdCarregamento", &dsCarregamento, "C A R R E G A M E N T O", 0, 300,
                                 {{"NOME_CIDADE", "Cidade", 209}, {"UF", "UF", 38}});
    grdPercurso = lugarGrade("grdPercurso", &dsPercurso, "P E R C U R S O", 306, 120,
                             {{"NUM_ORDEM", "Nº", 23}, {"UF", "UF", 46}});
    grdDescarregamento = lugarGrade("grdDescarregamento", &dsDescarregamento, "D E S C A R R E G A M E N T O", 432,
                                    300, {{"NOME_CIDADE", "Cidade", 209}, {"UF", "UF", 38}});
    for (ui::TDBGrid* g : {grdCarregamento, grdDescarregamento}) {
        g->Columns()[1]->ReadOnly = true;
        g->Columns()[1]->Color = ui::clBtnFace;
    }
}

void TFormManifesto::montarTransporte() {
    ui::TWinControl* p = TSTransportador;
    rgModalMDFe = ui::Place<ui::TDBRadioGroup>(p, this, "rgModalMDFe", 8, 4, 260, 42, "Modal");
    rgModalMDFe->SetColumns(2);
    for (const auto& [texto, valor] : {std::pair{"Rodoviário", "1"}, std::pair{"Aquaviário", "3"}}) {
        rgModalMDFe->Items().Add(texto);
        rgModalMDFe->Values().Add(valor);
    }
    rgModalMDFe->SetDataSource(&DSLocal);
    rgModalMDFe->SetDataField("MODALIDADE");
    rgModalMDFe->OnChange = [this](ui::TObject*) { RegraModal(); };

    SBModalRodoviario = PainelCadastro(*this, p, "SBModalRodoviario", 0, 52, 990, 580);
    ui::TWinControl* r = SBModalRodoviario;
    ui::TDBEdit* rntrc = CampoCadastro(*this, r, "edRNTRC", "RNTRC do emitente", &DSLocal, "RNTRC", 8, 0, 100);
    btnPesquisarTransportador = fmAcao(*this, r, "btnPesquisarTransportador", "...", 110, 15, 24,
                                       [this] { DMManifesto().ImportarTransportador(); }, "Pesquisar transportador");
    rntrc->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == fmF5) btnPesquisarTransportador->Click();
    };
    fmLista(*this, r, "cbCategoriaVeicular", "Categoria veicular", &DSLocal, "CATEGORIA_VEICULAR", FmCategorias, 140,
            0, 180);

    ui::TGroupBox* v = fmGrupo(*this, r, "gbVeiculos", "Veículos", 8, 42, 974, 216);
    fmNavegador(*this, v, "nvgVeiculos", &dsVeiculos, 8, 16);
    CampoCadastro(*this, v, "edVeicItem", "Item", &dsVeiculos, "ITEM", 8, 44, 40)->SetReadOnly(true);
    int x = 54;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edRenavam", "RENAVAM", "RENAVAM", 110}, std::tuple{"edPlaca", "Placa", "PLACA", 80},
          std::tuple{"edTara", "Tara", "TARA", 70}, std::tuple{"edCapacidadeKG", "Capacidade (KG)", "CAPACIDADE_KG", 100},
          std::tuple{"edCapacidadeM3", "Capacidade (M3)", "CAPACIDADE_M3", 100},
          std::tuple{"edVeicUF", "UF", "UF", 30}}) {
        CampoCadastro(*this, v, nome, rotulo, &dsVeiculos, campo, x, 44, largura);
        x += largura + 6;
    }
    fmLista(*this, v, "cbTipoRodado", "Tipo de rodado", &dsVeiculos, "TIPO_RODADO", FmTiposRodado, 8, 84, 180);
    fmLista(*this, v, "cbTipoCarroceria", "Tipo de carroceria", &dsVeiculos, "TIPO_CARROCERIA", FmTiposCarroceria, 194,
            84, 180);
    fmLista(*this, v, "cbTipoVeiculo", "Tipo de veículo", &dsVeiculos, "TIPO", FmTiposVeiculo, 380, 84, 120);
    fmLista(*this, v, "cbPropVeiculo", "Propriedade do veículo", &dsVeiculos, "PROPRIEDADE", FmPropriedades, 506, 84,
            140);
    chkVeiculoEmitente = ui::Place<ui::TDBCheckBox>(v, this, "chkVeiculoEmitente", 8, 128, 460, 19,
                                                    "Veículo pertence ao emissor do manifesto ");
    chkVeiculoEmitente->SetDataSource(&dsVeiculos);
    chkVeiculoEmitente->SetDataField("PROP_EMITENTE");
    chkVeiculoEmitente->ValueChecked = "1";
    chkVeiculoEmitente->ValueUnchecked = "0";
    chkVeiculoEmitente->OnClick = [this](ui::TObject*) { RegraProprietario(); };
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edNomeProprietarioVeiculo", "Nome do proprietário", "PROP_NOME", 260},
          std::tuple{"edCPFCNPJProprietarioVeiculo", "CPF/CNPJ", "PROP_CPFCNPJ", 130},
          std::tuple{"edRNTRCProprietarioVeiculo", "RNTRC", "PROP_RNTRC", 90},
          std::tuple{"edIEProprietarioVeiculo", "IE", "PROP_IE", 110},
          std::tuple{"edUFProprietarioVeiculo", "UF", "PROP_UF", 30}}) {
        fmComRotulo(FProprietario, *this, CampoCadastro(*this, v, nome, rotulo, &dsVeiculos, campo, x, 150, largura));
        x += largura + 6;
    }
    fmComRotulo(FProprietario, *this,
                fmLista(*this, v, "cbTipoPropriedadeProprietarioVeiculo", "Tipo", &dsVeiculos, "PROP_TIPO",
                        FmTiposProprietario, x, 150, 150));

    ui::TGroupBox* mo = fmGrupo(*this, r, "gbMotoristas", "Condutores", 8, 262, 480, 150);
    fmNavegador(*this, mo, "nvgMotoristas", &dsMotoristas, 8, 16);
    grdMotoristas = GradeCadastro(*this, mo, "grdMotoristas", &dsMotoristas, {{"CPF", "CPF", 110}, {"NOME", "Nome", 300}},
                                  8, 46, 464, 80);
    btnIncluirCondutor = fmAcao(*this, mo, "btnIncluirCondutor", "Incluir", 252, 17, 70,
                                [this] { DMManifesto().IncluirCondutor(); }, "Incluir condutor");
    btnImprimirInclusaoCondutor = fmAcao(*this, mo, "btnImprimirInclusaoCondutor", "Visualizar", 326, 17, 70,
                                         [this] { DMManifesto().ImprimirInclusaoCondutor(); },
                                         "Visualizar impressão da inclusão de condutor");
    btnEnviarInclusaoCondutor = fmAcao(*this, mo, "btnEnviarInclusaoCondutor", "Enviar", 400, 17, 70,
                                       [this] { DMManifesto().EnviarInclusaoCondutor(); }, "Enviar inclusão de condutor");
    ui::TGroupBox* ct = fmGrupo(*this, r, "gbContratantes", "Contratantes do serviço de transporte", 494, 262, 488, 150);
    fmNavegador(*this, ct, "nvgContratantes", &dsContratantes, 8, 16);
    grdContratantes = GradeCadastro(*this, ct, "grdContratantes", &dsContratantes,
                                    {{"CPF_CNPJ", "CPF/CNPJ", 130}, {"NOME", "Nome", 210}, {"DOC_ESTRANGEIRO", "Doc. estrangeiro", 110}},
                                    8, 46, 472, 80);
    ui::TGroupBox* ci = fmGrupo(*this, r, "gbCIOT", "CIOT (Código Identificador de Operações de Transporte)", 8, 416,
                                480, 150);
    fmNavegador(*this, ci, "nvgCIOT", &dsCIOT, 8, 16);
    grdCIOT = GradeCadastro(*this, ci, "grdCIOT", &dsCIOT,
                            {{"CPFCNPJ_RESPONSAVEL", "CPF/CNPJ do responsável", 160}, {"CODIGO", "Código", 140}}, 8, 46,
                            464, 80);
    ui::TGroupBox* vp = fmGrupo(*this, r, "gbValePedagio", "Vale-pedágio", 494, 416, 488, 150);
    fmNavegador(*this, vp, "nvgValePedagio", &dsValePedagio, 8, 16);
    grdValePedagio = GradeCadastro(*this, vp, "grdValePedagio", &dsValePedagio,
                                   {{"CNPJ_FORNECEDORA", "CNPJ do fornecedor", 110},
                                    {"NUM_COMPROVANTE", "Número do comprovante", 126},
                                    {"VALOR", "Valor R$", 64},
                                    {"CPFCNPJ_PAGADOR", "CPF/CNPJ do pagador", 110},
                                    {"TIPO", "Tipo", 40}},
                                   8, 46, 472, 80);
    for (const char* t : {"", "01", "02", "03"}) grdValePedagio->Columns()[4]->PickList.Add(t);

    pnAquaviario = PainelCadastro(*this, p, "pnAquaviario", 0, 52, 990, 200);
    ui::TWinControl* a = pnAquaviario;
    CampoCadastro(*this, a, "edNomeEmbarcacao", "Nome da embarcação", &dsAquaviario, "NOME_EMBARCACAO", 8, 0, 300);
    CampoCadastro(*this, a, "speNumeroViagem", "Número da viagem", &dsAquaviario, "NUMERO_VIAGEM", 314, 0, 110);
    CampoCadastro(*this, a, "edIrin", "Irin do navio", &dsAquaviario, "IRIN", 430, 0, 110);
    fmLista(*this, a, "cmbTipoNavegacao", "Tipo de navegação", &dsAquaviario, "TIPO_NAVEGACAO", FmTiposNavegacao, 546,
            0, 130);
    auto* embarcacao = fmLista(*this, a, "cmbTipoEmbarcacao", "Tipo de embarcação", &dsAquaviario, "TIPO_EMBARCACAO",
                               {}, 8, 40, 300);
    for (const auto& [valor, texto] : FmTiposEmbarcacao) {
        embarcacao->Items().Add(std::string(valor) + " - " + texto);
        embarcacao->Values().Add(std::to_string(rtl::StrToIntDef(valor, 0)));
    }
    CampoCadastro(*this, a, "edCodigoEmbarcacao", "Código da embarcação", &dsAquaviario, "CODIGO_EMBARCACAO", 314, 40, 130);
    CampoCadastro(*this, a, "edPortoEmbarque", "Código do porto de embarque", &dsAquaviario, "PORTO_EMBARQUE", 8, 80, 180);
    CampoCadastro(*this, a, "edPortoDestino", "Código do porto de destino", &dsAquaviario, "PORTO_DESTINO", 194, 80, 180);
    CampoCadastro(*this, a, "edPortoTranbordo", "Porto de transbordo", &dsAquaviario, "PORTO_TRANSBORDO", 380, 80, 300);
    pnAquaviario->SetVisible(false);
}

void TFormManifesto::montarSeguro() {
    ui::TWinControl* p = tsSeguro;
    grdSeguro = GradeCadastro(*this, p, "grdSeguro", &dsSeguro,
                              {{"ITEM", "Item", 35},
                               {"RESPONSAVEL", "Responsável", 109},
                               {"CPFCNPJ_RESPONSAVEL", "CPF/CNPJ do responsável", 139},
                               {"NOME_SEGURADORA", "Nome da seguradora", 334},
                               {"CNPJ_SEGURADORA", "CNPJ da seguradora", 117},
                               {"NUMERO_APOLICE", "Número da apólice", 180}},
                              8, 8, 974, 180);
    grdSeguro->SetReadOnly(true);
    BotoesSeguro = ColocarFrame<TFrameBotoesEdicaoPeq>(p, this, "BotoesSeguro", 8, 194);
    BotoesSeguro->OnNovoClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            TDMManifesto& d = DMManifesto();
            if (!editando()) return;
            if (db::InEditModes(d.dstSeguro.State())) d.dstSeguro.Post();
            d.dstSeguro.Append();
        });
    };
    BotoesSeguro->OnAlterarClick = [this](ui::TObject*) { MostrandoErro([this] { DMManifesto().EditarSeguro(); }); };
    BotoesSeguro->OnExcluirClick = [this](ui::TObject*) { MostrandoErro([this] { DMManifesto().ExcluirSeguro(); }); };
    fmLista(*this, p, "cbResponsavelSeguro", "Responsável pelo seguro:", &dsSeguro, "RESPONSAVEL", FmResponsaveisSeguro,
            8, 224, 440);
    CampoCadastro(*this, p, "edCpfCnpjResponsavel", "CPF/CNPJ do responsável pelo seguro:", &dsSeguro,
                  "CPFCNPJ_RESPONSAVEL", 456, 224, 220);
    CampoCadastro(*this, p, "edNomeSeguradora", "Nome da seguradora:", &dsSeguro, "NOME_SEGURADORA", 8, 264, 440);
    CampoCadastro(*this, p, "edCNPJSeguradora", "CNPJ da seguradora:", &dsSeguro, "CNPJ_SEGURADORA", 456, 264, 150);
    CampoCadastro(*this, p, "edNumeroApolice", "Número da apólice:", &dsSeguro, "NUMERO_APOLICE", 612, 264, 200);
    RotuloCadastro(*this, p, "lbAverbacoes", "A V E R B A Ç Õ E S", 8, 306);
    grdAverbacao = GradeCadastro(*this, p, "grdDocFiscais", &dsAverbacao,
                                 {{"ITEM", "Item", 39}, {"NUMERO_AVERBACAO", "Número da averbação", 300}}, 8, 322, 400, 160);
    NavegacaoGradeEdicao(*grdAverbacao, [this] { return editando(); });
}

void TFormManifesto::montarPagamento() {
    ui::TWinControl* p = tsPagamento;
    grdPagamento = GradeCadastro(*this, p, "grdPagamento", &dsPagamento,
                                 {{"ITEM", "Item", 33},
                                  {"CPF_CNPJ", "CNPJ/CPF", 120},
                                  {"NOME", "Nome / razão social", 180},
                                  {"DOC_ESTRANGEIRO", "Doc. estrangeiro", 99},
                                  {"VALOR_CONTRATO", "Valor do contrato", 95},
                                  {"ALTO_DESEMPENHO", "Alto desemp.", 80},
                                  {"TIPO_PAGAMENTO", "Tipo", 124},
                                  {"VALOR_ADIANTAMENTO", "Adiantamento", 90}},
                                 8, 8, 974, 110);
    grdPagamento->SetReadOnly(true);
    grdPagamento->OnDblClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            TDMManifesto& d = DMManifesto();
            if (d.dstPagamento.IsEmpty()) {
                if (!editando()) return;
                d.dstPagamento.Append();
            } else {
                d.EditarDetalhe(dsPagamento);
            }
        });
    };
    BotoesPagamento = ColocarFrame<TFrameBotoesEdicaoPeq>(p, this, "BotoesPagamento", 8, 122);
    BotoesPagamento->OnNovoClick = [this](ui::TObject*) {
        MostrandoErro([this] {
            TDMManifesto& d = DMManifesto();
            if (!editando()) return;
            if (db::InEditModes(d.dstPagamento.State())) d.dstPagamento.Post();
            d.dstPagamento.Append();
        });
    };
    BotoesPagamento->OnAlterarClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMManifesto().EditarDetalhe(dsPagamento); });
    };
    BotoesPagamento->OnExcluirClick = [this](ui::TObject*) {
        MostrandoErro([this] { DMManifesto().ExcluirDetalhe(dsPagamento, true); });
    };
    auto* g = fmGrupo(*this, p, "gbResponsavelPagamento", "Responsável pelo pagamento", 8, 150, 974, 118);
    CampoCadastro(*this, g, "edNomePagamento", "Nome / razão social", &dsPagamento, "NOME", 8, 16, 380);
    CampoCadastro(*this, g, "edCnpjCpfPagamento", "CNPJ/CPF", &dsPagamento, "CPF_CNPJ", 396, 16, 140);
    CampoCadastro(*this, g, "edDocEstrangeiroPagamento", "Doc. estrangeiro", &dsPagamento, "DOC_ESTRANGEIRO", 544, 16, 140);
    fmLista(*this, g, "cbTipoPagamento", "Tipo", &dsPagamento, "TIPO_PAGAMENTO", FmTiposPagamento, 8, 56, 180);
    CampoCadastro(*this, g, "edValorTotalContrato", "Valor do contrato", &dsPagamento, "VALOR_CONTRATO", 196, 56, 110);
    edAdiantamento = CampoCadastro(*this, g, "edAdiantamento", "Adiantamento", &dsPagamento, "VALOR_ADIANTAMENTO", 314, 56, 110);
    auto* alto = ui::Place<ui::TDBCheckBox>(g, this, "chkAltoDesempenho", 432, 74, 340, 19,
                                            "Operação de transporte de alto desempenho");
    alto->SetDataSource(&dsPagamento);
    alto->SetDataField("ALTO_DESEMPENHO");
    alto->ValueChecked = "1";
    alto->ValueUnchecked = "0";
    alto->SetHint("Selecione para indicar operação de transporte com utilização de veículos de frotas dedicadas ou "
                  "fidelizadas.");
    alto->ShowHint = true;
    RotuloCadastro(*this, p, "lbComponentes", "C O M P O N E N T E S   D O   P  A G A M E N T O   D O   F R E T E", 8, 272);
    grdComponentePagamento = GradeCadastro(*this, p, "grdComponentePagamento", &dsComponentePagamento,
                                           {{"SUBITEM", "Item", 33}, {"TIPO", "Tipo", 106}, {"DESCRICAO", "Descrição", 168},
                                            {"VALOR", "Valor", 87}},
                                           8, 288, 440, 110);
    RotuloCadastro(*this, p, "lbParcelas", "P A R C E L A S", 456, 272);
    grdParcelasPagamento = GradeCadastro(*this, p, "grdParcelasPagamento", &dsParcelasPagamento,
                                         {{"PARCELA", "Parcela", 43}, {"DATA_VENCIMENTO", "Vencimento", 79}, {"VALOR", "Valor", 94}},
                                         456, 288, 260, 110);
    NavegacaoGradeEdicao(*grdComponentePagamento, [this] { return editando(); });
    NavegacaoGradeEdicao(*grdParcelasPagamento, [this] { return editando(); });
    auto* b = fmGrupo(*this, p, "gbBancoPagamento", "Informações bancárias", 8, 402, 974, 80);
    CampoCadastro(*this, b, "edCnpjCpfIPEF", "CNPJ da IPEF", &dsBancoPagamento, "CNPJ_IPEF", 8, 16, 140);
    CampoCadastro(*this, b, "edAgenciaBancoPagamento", "Agência", &dsBancoPagamento, "AGENCIA", 156, 16, 80);
    FrameBancoPagamento = ColocarFrame<TframeEdicaoCampoEstrangeiro>(b, this, "FrameBancoPagamento", 244, 32);
    CampoCadastro(*this, b, "edChavePIX", "Chave PIX", &dsBancoPagamento, "CHAVE_PIX", 684, 16, 270);
    auto* envio = PainelCadastro(*this, p, "pnTipoEnvioPagamento", 8, 488, 974, 30);
    btnGerarPagamento = fmAcao(*this, envio, "btnGerarPagamento", "Gerar pagamento", 0, 2, 130,
                               [this] { DMManifesto().GerarPagamentoMDFe(); });
    btnEnviarPagamento = fmAcao(*this, envio, "btnEnviarPagamento", "Enviar pagamento", 134, 2, 130,
                                [this] { DMManifesto().EnviarPagamentoMDFe(); });
    btnImprimirPagamento = fmAcao(*this, envio, "btnImprimirPagamento", "Imprimir pagamento", 268, 2, 130,
                                  [this] { DMManifesto().ImprimirPagamento(); });
    btnEnviarPagamento->SetEnabled(false);
    btnImprimirPagamento->SetEnabled(false);
}

void TFormManifesto::montarAcoes() {
    auto* p = PainelCadastro(*this, SBEdicao, "pnlAcoes", 8, 606, 974, 30);
    int x = 0;
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int largura, std::function<void()> f,
                     const char* dica) {
        b = fmAcao(*this, p, nome, texto, x, 2, largura, std::move(f), dica);
        x += largura + 4;
    };
    botao(btnImprimir, "btnImprimir", "Imprimir", 80, [this] { ImprimirClick(); }, "Imprimir");
    botao(btnVisualizarNFE, "btnVisualizarNFE", "Visualizar", 80, [this] { DMManifesto().VisualizarDAMDFE(); },
          "Visualizar");
    botao(btnEnviarNFE, "btnEnviarNFE", "Enviar por e-mail", 120, [this] { EnviarEmailClick(); },
          "Enviar MDF-e por e-mail");
    botao(btnExportarNFe, "btnExportarNFe", "Salvar XML", 90, [this] { ExportarClick(); }, "Salvar XML do MDF-e");
    botao(btnImportarNFe, "btnImportarNFe", "Importar XML", 100, [this] { ImportarClick(); }, "Importar XML do MDF-e");
    botao(btnDuplicar, "btnDuplicar", "&Duplicar", 80, [this] { DMManifesto().DuplicarMDFe(); }, nullptr);
    botao(btnCancelarCTE, "btnCancelarCTE", "Cancelar MDF-e", 110, [this] { DMManifesto().CancelarMDFe(); }, nullptr);
    botao(btnEncerrarMDFe, "btnEncerrarMDFe", "Encerrar MDF-e", 110, [this] { DMManifesto().EncerrarMDFe(); }, nullptr);
    botao(btnAutorizarMDFePendentes, "btnAutorizarMDFePendentes", "Autorizar pendentes", 140,
          [this] { AutorizarPendentesClick(); }, nullptr);
}

void TFormManifesto::FormCreate(ui::TObject* Sender) {
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    TDMManifesto& d = DMManifesto();
    const std::pair<db::TDataSource*, db::TDataSet*> ligacoes[] = {
        {&dsVeiculos, &d.dstVeiculos},
        {&dsMotoristas, &d.dstMotoristas},
        {&dsLacres, &d.dstLacres},
        {&dsValePedagio, &d.dstValePedagio},
        {&dsAquaviario, &d.dstAquaviario},
        {&dsSeguro, &d.dstSeguro},
        {&dsAverbacao, &d.dstAverbacao},
        {&dsCarregamento, &d.dstCarregamento},
        {&dsDescarregamento, &d.dstDescarregamento},
        {&dsPercurso, &d.dstPercurso},
        {&dsCIOT, &d.dstCIOT},
        {&dsContratantes, &d.dstContratantes},
        {&dsPagamento, &d.dstPagamento},
        {&dsParcelasPagamento, &d.dstParcelasPagamento},
        {&dsComponentePagamento, &d.dstComponentePagamento},
        {&dsBancoPagamento, &d.dstBancoPagamento}};
    for (const auto& [fonte, dados] : ligacoes) fonte->SetDataSet(dados);
    auto ufs = ListaUFs(true, d.Banco());
    for (int i = 0; i < ufs->Count(); ++i) grdPercurso->Columns()[1]->PickList.Add((*ufs)[i]);
    const auto tipos = TDMManifesto::TiposComponentePagamento();
    for (int i = 0; i < tipos->Count(); ++i) grdComponentePagamento->Columns()[1]->PickList.Add((*tipos)[i]);
    FrameBancoPagamento->Inicializar(
        "Banco", &dsBancoPagamento, "NUMBANCO", "NOME_BANCO",
        [this](ui::TObject*) { MostrandoErro([this] { DMManifesto().PesquisarBanco(dsBancoPagamento, true); }); },
        ClasseFormBancos());
    DsDetalhe.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) RegraBotoesEventos();
    };
    dsMotoristas.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) RegraBotoesEventos();
    };
    dsVeiculos.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f || f->FieldName() == "PROP_EMITENTE") RegraProprietario();
    };
    dsPagamento.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f || f->FieldName() == "TIPO_PAGAMENTO") RegraAdiantamento();
    };
    // The panels' sizes as the user left them.
    rtl::TCustomIniFile& ini = GetIniFile();
    pnDocFiscais->SetHeight(ini.ReadInteger(Name(), "DocFiscaisH", pnDocFiscais->Height()));
    grdCarregamento->SetWidth(ini.ReadInteger(Name(), "CarregamentoW", grdCarregamento->Width()));
    grdPercurso->SetWidth(ini.ReadInteger(Name(), "PercursoW", grdPercurso->Width()));
    tsCarga->SetTabIndex(0);
    DSLocalDataChange(DSLocal, nullptr);
    DSLocalStateChange(DSLocal);
}

void TFormManifesto::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    TFormMCadastro1xNQUARV::FormClose(Sender, Action);
    rtl::TCustomIniFile& ini = GetIniFile();
    ini.WriteInteger(Name(), "DocFiscaisH", pnDocFiscais->Height());
    ini.WriteInteger(Name(), "CarregamentoW", grdCarregamento->Width());
    ini.WriteInteger(Name(), "PercursoW", grdPercurso->Width());
    ini.UpdateFile();
}

void TFormManifesto::AoEntrarEdicao() {
    if (edSerie && edSerie->CanFocus()) edSerie->SetFocus();
}

// ---- Rules ----------------------------------------------------------------------------------

void TFormManifesto::AtualizaBotoes() {
    TFormMCadastro1xNQUARV::AtualizaBotoes();
    if (!FDM || !btnImprimir) return;
    const bool mostrado = navegando();
    if (mostrado && !DMManifesto().PodeAlterar()) {
        BtAlterar->SetEnabled(false);
        BtExcluir->SetEnabled(false);
    }
    btnImprimir->SetEnabled(mostrado);
    btnDuplicar->SetEnabled(mostrado);
    if (FrameBancoPagamento) {
        FrameBancoPagamento->SetEnabled(editando());
        FrameBancoPagamento->AtualizarHabilitacao();
    }
}

void TFormManifesto::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    if (!FDM || !cbTipoEmitente) return;
    db::TDataSet& t = DMManifesto().TabelaPrincipal;
    if (!t.Active()) return;
    const std::string nome = Field ? Field->FieldName() : std::string();
    if (!Field || nome == "DATAHORA_EMISSAO") {
        // The issuer types of the manifest's date.
        const auto tipos = DMManifesto().TiposEmitente();
        const int atual = cbTipoEmitente->ItemIndex();
        cbTipoEmitente->Items().Clear();
        for (int i = 0; i < tipos->Count(); ++i) cbTipoEmitente->Items().Add((*tipos)[i]);
        cbTipoEmitente->SetItemIndex(cbTipoEmitente->Values().IndexOf(rtl::Trim(t.FieldByName("TIPO_EMITENTE")->AsString())));
        if (cbTipoEmitente->ItemIndex() < 0) cbTipoEmitente->SetItemIndex(atual);
    }
    if (!Field || nome.find("_CARREGAMENTO") != std::string::npos) RegraLocal(true);
    if (!Field || nome.find("_DESCARREGAMENTO") != std::string::npos) RegraLocal(false);
    if (!Field) {
        RegraProprietario();
        AtualizarBotoesPagamento();
        RegraModal();
        RegraBotoesEventos();
    }
}

void TFormManifesto::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro1xNQUARV::DSLocalStateChange(Sender);
    if (!FDM || !btnIncluirDFe) return;
    RegraBotoesEventos();
    AtualizarBotoesPagamento();
}

void TFormManifesto::RegraLocal(bool Carregamento) {
    ui::TDBEdit* cep = Carregamento ? edCEPCarregamento : edCEPDescarregamento;
    ui::TDBEdit* lat = Carregamento ? edLatitudeCarregamento : edLatitudeDescarregamento;
    ui::TDBEdit* lon = Carregamento ? edLongitudeCarregamento : edLongitudeDescarregamento;
    if (!cep) return;
    // By the edits' texts, so that typing moves the rule at once.
    const bool comCEP = !rtl::SomenteNumeros(cep->Text()).empty();
    const bool comLatitude = !rtl::Trim(lat->Text()).empty();
    fmHabilitarComRotulo(*this, cep, !comLatitude);
    fmHabilitarComRotulo(*this, lat, !comCEP);
    fmHabilitarComRotulo(*this, lon, !comCEP);
}

void TFormManifesto::RegraProprietario() {
    const bool emitente = chkVeiculoEmitente && chkVeiculoEmitente->Checked();
    for (ui::TControl* c : FProprietario) c->SetEnabled(!emitente);
}

void TFormManifesto::RegraModal() {
    const std::string modal = rgModalMDFe->Value();
    if (modal.empty()) return;
    SBModalRodoviario->SetVisible(modal == "1");
    pnAquaviario->SetVisible(modal == "3");
}

void TFormManifesto::RegraBotoesEventos() {
    if (!FDM || !btnIncluirDFe) return;
    TDMManifesto& d = DMManifesto();
    db::TDataSet& t = d.TabelaPrincipal;
    const bool linha = t.Active() && !t.IsEmpty() && !editando();
    const bool normal = linha && t.FieldByName("SITUACAO")->AsInteger() == 0;
    btnIncluirDFe->SetEnabled(normal && t.FieldByName("CARREGAMENTO_POSTERIOR")->AsInteger() != 0);
    btnIncluirCondutor->SetEnabled(normal);
    auto porEvento = [](ui::TButton* incluir, db::TDataSet& l, ui::TButton* imprimir, ui::TButton* enviar) {
        const bool evento = incluir->Enabled() && l.Active() && !l.IsEmpty() && l.FieldByName("TIPO_ENVIO")->AsInteger() == 2;
        const bool enviado = evento && !fmVazio(l, "PROTOCOLO_AUTORIZACAO");
        imprimir->SetEnabled(enviado);
        enviar->SetEnabled(evento && !enviado);
    };
    porEvento(btnIncluirDFe, d.TabelaDetalhe, btnImprimirInclusaoDFe, btnEnviarInclusaoDFe);
    porEvento(btnIncluirCondutor, d.dstMotoristas, btnImprimirInclusaoCondutor, btnEnviarInclusaoCondutor);
}

void TFormManifesto::AtualizarBotoesPagamento() {
    if (!FDM || !btnGerarPagamento) return;
    db::TDataSet& t = DMManifesto().TabelaPrincipal;
    const bool linha = t.Active() && !t.IsEmpty() && !editando();
    const int tipo = linha ? t.FieldByName("MDFE_TIPO_ENVIO_PAGAMENTO")->AsInteger() : -1;
    const bool protocolo = linha && !fmVazio(t, "MDFE_PROTOCOLO_PAGAMENTO");
    btnGerarPagamento->SetEnabled(linha && tipo != 1 && !protocolo);
    btnEnviarPagamento->SetEnabled(linha && tipo == 2 && !protocolo);
    btnImprimirPagamento->SetEnabled(linha && tipo == 2 && protocolo);
}

void TFormManifesto::RegraAdiantamento() {
    db::TDataSet& p = DMManifesto().dstPagamento;
    edAdiantamento->SetEnabled(p.Active() && !p.IsEmpty() && p.FieldByName("TIPO_PAGAMENTO")->AsString() == "1");
}

// ---- Actions --------------------------------------------------------------------------------

void TFormManifesto::ImprimirClick() {
    if (!navegando() || rtl::Trim(DMManifesto().TabelaPrincipal.FieldByName("MODELO")->AsString()) != "58") return;
    DMManifesto().EmitirEImprimir();
}

void TFormManifesto::EnviarEmailClick() {
    std::string destinos;
    if (ui::InputQuery("Enviar MDF-e por Email", "Informe o e-mail do destinatário", destinos))
        DMManifesto().EnviarEmailMDFe(destinos);
}

void TFormManifesto::ExportarClick() {
    ExportarXMLTransporte("MDF-e", "mdfe", rtl::Trim(DMManifesto().TabelaPrincipal.FieldByName("MDFE_CHAVE")->AsString()),
                          [this](const std::string& f) { DMManifesto().SalvarXML(f); });
}

void TFormManifesto::ImportarClick() {
    ImportarXMLTransporte("MDF-e", "mdfe", [this](const std::string& a) { return DMManifesto().ImportarMDFe(a); });
}

void TFormManifesto::ConsultarClick() {
    struct TAtualizar {
        TFormManifesto& f;
        ~TAtualizar() {
            try {
                f.AtualizaBotoes();
            } catch (...) {
            }
        }
    } atualizar{*this};
    if (DMManifesto().ConsultarSituacaoMDFe(true, true) == 217) DMManifesto().TransmitirMDFeContingencia();
}

void TFormManifesto::AutorizarPendentesClick() {
    btnAutorizarMDFePendentes->SetEnabled(false);
    std::unique_ptr<TDMManifesto, void (*)(TDMManifesto*)> m(ui::New<TDMManifesto>(this),
                                                             [](TDMManifesto* d) { ui::Free(d); });
    struct TReabilitar {
        ui::TButton* b;
        ~TReabilitar() { b->SetEnabled(true); }
    } reabilitar{btnAutorizarMDFePendentes};
    m->AutorizarMDFePendentes();
}

void RegistrarTelasManifesto() { RegistrarTela<TFormManifesto>("ManifestodeDocumentosFiscais1"); }

}  // namespace quarv
