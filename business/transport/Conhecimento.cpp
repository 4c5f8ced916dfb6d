/*
 * Builds and runs the window in which a transport document (CT-e) is edited, issued and corrected.
 * The constructors lay out the pages through montar; FormCreate later binds the data sources to
 * the tables of the data module and fills the pick lists that need data. From then on
 * DSLocalDataChange and the controls' own handlers call the Regra methods, which enable, show or
 * rebind groups of controls by model, payer, purpose and transport mode. Those groups are vectors
 * of control pointers collected while the pages are built, so building has to come before any
 * rule. Buttons hand the work to the data module.
 */
#include "business/transport/Conhecimento.h"

#include <tuple>

#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "business/transport/CartaCorrecaoCTeFrame.h"
#include "business/transport/ConhecimentoDados.h"
#include "business/transport/ArquivosTransporte.h"
#include "framework/ControlesCadastro.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/InterfacesNotasFiscais.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"
#include "registers/CidadesDados.h"
#include "registers/ContatosForm.h"

namespace quarv {

namespace {

using Itens = std::initializer_list<std::pair<const char*, const char*>>;

// Key codes as the OnKeyDown handlers receive them. F5 stands for the search button beside a
// field, and F6 in the RNTRC field opens the contacts register.
constexpr ui::TKey kF5 = 116;
constexpr ui::TKey kF6 = 117;

// Each pair is the text shown and the value stored in the column. These values are also rule
// input: RegraDocumentoTomador and LigarChaveFinalidade compare them as numbers, so 2 and 3 can't
// change here alone.
const Itens Finalidades = {{"Normal", "0"}, {"Complemento de valores", "1"}, {"Anulação de valores", "2"},
                           {"Substituição", "3"}};
// The values skip numbers, so a position in the list can't stand for a value: "Contingência FSDA"
// is third but is stored as 5.
const Itens FormasEmissao = {{"Normal", "1"}, {"EPEC pela SVC", "4"}, {"Contingência FSDA", "5"},
                             {"Autorização pela SVC-RS", "7"}, {"Autorização pela SVC-SP", "8"}};
const Itens FormasPagamento = {{"Pago", "0"}, {"A pagar", "1"}, {"Outros", "2"}};
const Itens Situacoes = {{"Normal", "0"}, {"Cancelado", "1"}, {"Inutilizado", "2"}, {"Denegado", "3"},
                         {"Em edição", "4"}};
const Itens TiposServico = {{"Normal", "0"},        {"Subcontratação", "1"},       {"Redespacho", "2"},
                            {"Redespacho intermediário", "3"}, {"Vinculado a multimodal", "4"},
                            {"Transporte de pessoas", "6"},    {"Transporte de valores", "7"},
                            {"Excesso de bagagem", "8"}};
// Here position and value must stay equal. The handler of cbTomador passes the ItemIndex to the
// rules as the payer number, so putting "Outros" anywhere but fifth would break the test for 4 in
// RegraTomador.
const Itens Tomadores = {{"Remetente", "0"}, {"Expedidor", "1"}, {"Recebedor", "2"}, {"Destinatário", "3"},
                         {"Outros", "4"}};
// "Sim" has to stay first: the rules read ItemIndex 0 as globalised, and RegrasModelo picks index
// 1 to say no.
const Itens Globalizados = {{"Sim", "1"}, {"Não", "0"}};
const Itens Regimes = {{"1-Simples Nacional", "1"},
                       {"2-Simples Nacional - excesso de sublimite de receita bruta", "2"},
                       {"3-Regime Normal", "3"},
                       {"4-Simples Nacional - Microempreendedor individual - MEI", "4"}};
const Itens TiposIE = {{"1 - Contribuinte ICMS", "1"}, {"2 - Contribuinte isento", "2"},
                       {"9 - Não-Contribuinte", "9"}};
// Two entries show the code 90. They are told apart only by the stored value, 90 for other ICMS
// and 91 for tax due to another state, so the code can't be read back from the text.
const Itens CSTs = {{"00 - Tributação normal do ICMS", "00"},
                    {"20 - Tributação com redução de Base de Cálculo do ICMS", "20"},
                    {"40 - ICMS isenção", "40"},
                    {"41 - ICMS não tributado", "41"},
                    {"51 - ICMS diferido", "51"},
                    {"60 - ICMS recolhido anteriormente por substituição tributária", "60"},
                    {"80 - Recolhimento do ICMS atribuído ao tomador ou 3º por ST", "80"},
                    {"90 - ICMS outros", "90"},
                    {"90 - ICMS devido à outra UF", "91"},
                    {"SN - SIMPLES NACIONAL", "SN"}};
// The paper documents of earlier transports, also the payer's documents.
const Itens TiposDocPapel = {{"00 - CTRC", "00"},
                             {"01 - CTAC", "01"},
                             {"02 - ACT", "02"},
                             {"03 - NF Modelo 7", "03"},
                             {"04 - NF Modelo 27", "04"},
                             {"05 - Conhecimento Aéreo Nacional", "05"},
                             {"06 - CTMC", "06"},
                             {"07 - ATRE", "07"},
                             {"08 - DTA (Despacho de Trânsito Aduaneiro)", "08"},
                             {"09 - Conhecimento Aéreo Internacional", "09"},
                             {"10 - Conhecimento - Cartao de Porte Internacional", "10"},
                             {"11 - Conhecimento Avulso", "11"},
                             {"12 - TIF (Transporte Internacional Ferroviário)", "12"},
                             {"99 - Outros", "99"}};
const Itens ResponsaveisSeguro = {{"0 - Remetente", "0"},         {"1 - Expedidor", "1"},
                                  {"2 - Recebedor", "2"},         {"3 - Destinatário", "3"},
                                  {"4 - Emitente do CT-e", "4"},  {"5 - Tomador do serviço", "5"}};
const Itens Lotacoes = {{"Sim", "0"}, {"Nâo", "1"}};
// The stored value has no leading zero although the text shows one: "01 - Truck" is saved as 1.
const Itens TiposRodado = {{"", ""},           {"00 - Não aplicável", "0"}, {"01 - Truck", "1"},
                           {"02 - Toco", "2"}, {"03 - Cavalo mecânico", "3"}, {"04 - VAN", "4"},
                           {"05 - Utilitário", "5"}, {"06 - Outros", "6"}};
const Itens TiposCarroceria = {{"", ""},          {"00 - Não aplicável", "0"},  {"01 - Aberta", "1"},
                               {"02 - Fechada/Baú", "2"}, {"03 - Granelera", "3"}, {"04 - Porta Container", "4"},
                               {"05 - Sider", "5"}};
const Itens TiposVeiculo = {{"0 - Tração", "0"}, {"1 - Reboque", "1"}};
const Itens PropriedadesVeiculo = {{"Próprio", "0"}, {"Terceiro", "1"}};
const Itens TiposProprietario = {{"0 - TAC Agregado", "0"}, {"1 - TAC Independente", "1"}, {"2 - Outros", "2"}};
const Itens Direcoes = {{"Norte", "N"}, {"Leste", "L"}, {"Sul", "S"}, {"Oeste", "O"}};
const Itens TiposNavegacao = {{"0-Interior", "0"}, {"1-Cabotagem", "1"}};

using TColuna = TColunaCadastro;

// Places a label at y and the bound combo 16 pixels lower. The label's name is "lb" plus the
// combo's name without its first two characters, so cbTomador gets lbTomador; comRotulo and the
// FindComponent calls rely on that pattern. A name shorter than two characters would make substr
// throw.
ui::TDBValueComboBox* lista(ui::TComponent& dono, ui::TWinControl* pai, const std::string& nome,
                            const std::string& rotulo, db::TDataSource* fonte, const char* campo, Itens itens, int x,
                            int y, int largura) {
    RotuloCadastro(dono, pai, "lb" + nome.substr(2), rotulo, x, y);
    auto* c = ui::Place<ui::TDBValueComboBox>(pai, &dono, nome, x, y + 16, largura, 21);
    c->SetDataSource(fonte);
    c->SetDataField(campo);
    // Text and value are added in step because they are matched by position; montarDocumentos
    // later extends two of these combos in the same way.
    for (const auto& [texto, valor] : itens) {
        c->Items().Add(texto);
        c->Values().Add(valor);
    }
    return c;
}

ui::TDBGrid* tabela(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, db::TDataSource* fonte,
                    std::initializer_list<TColuna> colunas, int x, int y, int largura, int altura) {
    return GradeCadastro(dono, pai, nome, fonte, colunas, x, y, largura, altura);
}

// The action is moved into the click handler and run through MostrandoErro at each click, so
// callers pass the bare call without handling errors themselves. A null hint leaves the button
// without one.
ui::TButton* acao(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* texto, int x, int y,
                  int largura, std::function<void()> f, const char* dica = nullptr) {
    auto* b = ui::Place<ui::TButton>(pai, &dono, nome, x, y, largura, 23, texto);
    b->OnClick = [f = std::move(f)](ui::TObject*) { MostrandoErro(f); };
    if (dica) b->SetHint(dica);
    return b;
}

ui::TDBNavigator* navegador(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, db::TDataSource* fonte,
                            int x, int y) {
    auto* n = ui::Place<ui::TDBNavigator>(pai, &dono, nome, x, y, 240, 25);
    n->SetDataSource(fonte);
    // One hint per navigator button, matched by position.
    n->SetHints({"Primeiro", "Anterior", "Próximo", "Último", "Novo", "Excluir", "Alterar", "Confirmar", "Cancelar",
                 "Atualizar"});
    return n;
}

ui::TGroupBox* grupo(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, const char* titulo, int x, int y,
                     int largura, int altura) {
    return ui::Place<ui::TGroupBox>(pai, &dono, nome, x, y, largura, altura, titulo);
}

ui::TPanel* painel(ui::TComponent& dono, ui::TWinControl* pai, const char* nome, int x, int y, int largura,
                   int altura) {
    return PainelCadastro(dono, pai, nome, x, y, largura, altura);
}

// Works on the lists collected while the window was built. They hold borrowed pointers to
// controls, so they are useful only while the window's controls exist.
void habilitar(const std::vector<ui::TControl*>& controles, bool sim) {
    for (ui::TControl* c : controles) c->SetEnabled(sim);
}
void mostrar(const std::vector<ui::TControl*>& controles, bool sim) {
    for (ui::TControl* c : controles) c->SetVisible(sim);
}

// An edit and its label.
void comRotulo(std::vector<ui::TControl*>& v, ui::TComponent& dono, ui::TControl* c) {
    // Adds the control and, if found, its label, so that a rule treats both as one. The label is
    // looked up by name: edNomeEntrega leads to lbNomeEntrega. A control renamed after its label
    // was made no longer matches and goes in alone, which is why montarPessoas finds the label of
    // the document edit by hand.
    v.push_back(c);
    if (auto* l = dynamic_cast<ui::TControl*>(dono.FindComponent("lb" + c->Name().substr(2)))) v.push_back(l);
}

}  // namespace

// Both constructors build the pages in their body, after the base class has run, because montar
// places controls on the base's page control and edit area.
TFormConhecimento::TFormConhecimento(ui::TComponent* AOwner) : TFormMCadastro1xNQUARV(AOwner) { montar(); }

TFormConhecimento::TFormConhecimento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
    montar();
}

TFormConhecimento::~TFormConhecimento() {
    // The data sources go after the lists of controls their handlers use:
    // nothing of the window runs while it is taken down.
    for (db::TDataSource* d : {&dsNF, &dsOutros, &dsCarga, &dsPassagem, &dsVeiculos, &dsMotoristas, &dsAquaviario,
                               &dsBalsa, &dsParcelas, &dsComponente, &dsSeguro, &dsDocAnterior, &dsCCe, &dsCCeItem}) {
        d->OnDataChange = nullptr;
        d->OnStateChange = nullptr;
    }
    // Their clicks lead to RegraVeiculoEmitente and RegraLocalEntrega, which walk the control
    // lists FProprietario and FEntrega. With the handlers cleared, a box that changes state during
    // the teardown can't reach them.
    chkVeiculoEmitente->OnClick = nullptr;
    chkTemLocalEntrega->OnClick = nullptr;
    // These are the three sources that were given an OnDataChange rule when the pages were built.
    // They are detached after the handlers are cleared, so losing the data set can't trigger a
    // rule.
    for (db::TDataSource* d : {&dsVeiculos, &dsCCe, &dsDocAnterior}) d->SetDataSet(nullptr);
}

// The cast isn't checked: FDM must already be set and must be a TDMConhecimento, also when it came
// in through the second constructor. Code that may run earlier tests FDM first.
TDMConhecimento& TFormConhecimento::DMConhecimento() const { return *static_cast<TDMConhecimento*>(FDM); }

// Has to create a TDMConhecimento, as DMConhecimento() casts to that type without a check.
TDMCadastro* TFormConhecimento::CriarDM() {
    auto* dm = ui::New<TDMConhecimento>(this);
    return dm;
}

// True only with a record on show and no edit under way: inserting, editing and an empty table all
// give false. AtualizaBotoes and ImprimirClick share this test.
bool TFormConhecimento::navegando() const {
    return DSLocal.State() == db::TDataSetState::dsBrowse && FDM && !FDM->TabelaPrincipal.IsEmpty();
}

// Creates the page sheets first, as the montar methods after them place their controls on those
// sheets. Some handlers set up early refer to controls made later, such as cbFinalidade to
// cbTipoDocTomador on the next page; that works because they read the pointers when they run, not
// when they are assigned.
void TFormConhecimento::montar() {
    SetName("FormConhecimento");
    SetCaption("Conhecimento de Transporte");
    SetClientWidth(1110);
    SetClientHeight(690);
    KeyPreview = true;
    btnDefinirValorSequencia->SetVisible(false);
    TSPrincipal->SetCaption("&1 Principal");
    // Each sheet joins the page control as it is made, so the order of the calls below is the tab
    // order, and the digit after & in a caption has to follow it.
    auto pagina = [this](const char* titulo) {
        auto* p = new ui::TTabSheet(this);
        p->SetCaption(titulo);
        p->SetPageControl(PCEdicao);
        return p;
    };
    tsDocumentos = pagina("&2 Documentos Fiscais");
    tsCarga = pagina("&3 Carga");
    tsCobranca = pagina("&4 Cobrança");
    tsLocais = pagina("&5 Locais");
    tsTransporte = pagina("&6 Transporte");
    tsCartaCorrecao = pagina("&7 Carta de Correção");
    montarPrincipal();
    montarDocumentos();
    montarCarga();
    montarCobranca();
    montarLocais();
    montarTransporte();
    montarCartaCorrecao();
    montarAcoes();
}

// Fills the first page from top to bottom in rows about 40 pixels apart: identification, purpose
// and payer, taxes, texts, parties. Controls that a rule or handler needs later are kept in
// members; the others are reached only through their data binding.
void TFormConhecimento::montarPrincipal() {
    ui::TWinControl* p = SBEdicao;
    CampoCadastro(*this, p, "edID", "ID", "ID", 8, 4, 56)->SetReadOnly(true);
    edModelo = CampoCadastro(*this, p, "edModelo", "Modelo", "MODELO", 70, 4, 44);
    CampoCadastro(*this, p, "edSerie", "Série", "SERIE", 120, 4, 40);
    CampoCadastro(*this, p, "edNumero", "Número", "NUMERO", 166, 4, 70);
    CampoCadastro(*this, p, "edEmissao", "Emissão", "EMISSAO", 242, 4, 130);
    edChave = CampoCadastro(*this, p, "edChave", "Chave de acesso", "CTE_CHAVE", 378, 4, 310);
    edChave->SetReadOnly(true);
    btnConsultarNFe = acao(*this, p, "btnConsultarNFe", "Consultar", 694, 19, 76,
                           [this] { DMConhecimento().ConsultarSituacaoCTe(); }, "Consultar situação do CT-e");
    cbSituacao = lista(*this, p, "cbSituacao", "Situação", &DSLocal, "SITUACAO", Situacoes, 778, 4, 110);

    cbFinalidade = lista(*this, p, "cbFinalidade", "Finalidade", &DSLocal, "CTE_FINALIDADE", Finalidades, 8, 44, 160);
    // DSLocalDataChange looks at the purpose only when the whole record changes, so this handler
    // is what follows a new pick during editing. Choosing "Substituição" gives 3: the key edit
    // moves to CHAVE_CTE_SUBSTITUIDO, the payer's document type appears and the change-of-payer
    // box shows. A value that isn't a number counts as 0, the normal purpose.
    cbFinalidade->OnChange = [this](ui::TObject*) {
        const int f = rtl::StrToIntDef(cbFinalidade->Value(), 0);
        LigarChaveFinalidade(f);
        // The first two characters of the text are its code, as in "57 - Conhecimento de
        // Transporte Eletrônico"; Copy counts from 1. A new entry in that list must begin with its
        // stored code for this to hold.
        RegraDocumentoTomador(f, rtl::Copy(cbTipoDocTomador->Text(), 1, 2));
        chkAlteracaoTomador->SetVisible(f == 3);
    };
    cbFormaEmissao =
        lista(*this, p, "cbFormaEmissao", "Forma de emissão", &DSLocal, "CTE_FORMA_EMISSAO", FormasEmissao, 174, 44, 170);
    cbFormaPagamento =
        lista(*this, p, "cbFormaPagamento", "Pagamento", &DSLocal, "FORMA_PAGAMENTO", FormasPagamento, 350, 44, 90);
    cbTipoServico =
        lista(*this, p, "cbTipoServico", "Tipo de serviço", &DSLocal, "CTE_TIPO_SERVICO", TiposServico, 446, 44, 170);
    cbTomador = lista(*this, p, "cbTomador", "Tomador", &DSLocal, "TOMADOR", Tomadores, 622, 44, 110);
    // With nothing selected the index is -1 and is taken as 0, the sender. The globalised rule
    // runs again as well, because which party stays open to typing depends on the payer.
    cbTomador->OnChange = [this](ui::TObject*) {
        const int t = cbTomador->ItemIndex() < 0 ? 0 : cbTomador->ItemIndex();
        RegraTomador(t);
        RegraGlobalizado(cbGlobalizado->ItemIndex() == 0, t);
    };
    cbGlobalizado = lista(*this, p, "cbGlobalizado", "Globalizado", &DSLocal, "CTE_GLOBALIZADO", Globalizados, 738, 44, 70);
    cbGlobalizado->OnChange = [this](ui::TObject*) {
        RegraGlobalizado(cbGlobalizado->ItemIndex() == 0, cbTomador->ItemIndex() < 0 ? 0 : cbTomador->ItemIndex());
    };
    cbCRT = lista(*this, p, "cbCRT", "Regime tributário", &DSLocal, "CRT", Regimes, 8, 84, 330);
    // Only placed here; its columns and search are set in FormCreate, which has the data source
    // ready.
    FrameCFOP = ColocarFrame<TframeEdicaoCampoEstrangeiro>(p, this, "FrameCFOP", 346, 100);
    CampoCadastro(*this, p, "edPrestacaoValor", "Valor do frete", "PRESTACAO_VALOR", 786, 84, 100);
    CampoCadastro(*this, p, "edPrestacaoValorReceber", "Valor a receber", "PRESTACAO_VALOR_RECEBER", 892, 84, 90);

    // Taxes.
    ui::TGroupBox* g = grupo(*this, p, "gbImpostos", "Impostos", 8, 126, 974, 196);
    edCST = lista(*this, g, "edCST", "CST", &DSLocal, "ICMS_CST", CSTs, 8, 16, 330);
    // The running x puts each field 6 pixels after the one before: "Red. BC" is 60 wide at 344, so
    // "BC ICMS" starts at 410. Widening one field shifts the rest of the row, which has to stay
    // within the 974 pixels of the group.
    int x = 344;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edReducaoBC", "Red. BC", "ICMS_REDUCAO_BC", 60}, std::tuple{"edICMSBC", "BC ICMS", "ICMS_BC", 90},
          std::tuple{"edICMS", "% ICMS", "ICMS", 60}, std::tuple{"edICMSValor", "Valor ICMS", "ICMS_VALOR", 90},
          std::tuple{"edICMSCredito", "Créd. outorg/presum.", "ICMS_CREDITO", 120},
          std::tuple{"edICMSDesonerado", "ICMS desonerado", "ICMS_DESONERADO", 100}}) {
        CampoCadastro(*this, g, nome, rotulo, campo, x, 16, largura);
        x += largura + 6;
    }
    edCBenef = CampoCadastro(*this, g, "edCBenef", "Cód. benefício fiscal", "ICMS_CBENEF", 8, 56, 110);
    btnPesquisarBeneficio = acao(*this, g, "btnPesquisarBeneficio", "...", 120, 71, 24,
                                 [this] { DMConhecimento().PesquisarBeneficio(); }, "Pesquisar");
    // A description typed opens the search of the codes it begins.
    CampoCadastro(*this, g, "edDescricaoBenef", "Descrição do benefício", "DESCRICAO_BENEF", 150, 56, 430);
    CampoCadastro(*this, g, "edCargaTributaria", "% Carga tributária", "CARGA_TRIBUTARIA", 586, 56, 110);
    CampoCadastro(*this, g, "edValorTributos", "Total de tributos", "VALOR_TRIBUTOS", 702, 56, 110)->SetReadOnly(true);
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edICMSBCUFDest", "BC UF destino", "ICMS_BC_UF_DEST", 100},
          std::tuple{"edICMSUFDest", "% UF destino", "ICMS_UF_DEST", 84},
          std::tuple{"edValorICMSUFDest", "ICMS UF destino", "VALOR_ICMS_UF_DEST", 100},
          std::tuple{"edValorICMSUFRem", "ICMS UF remetente", "VALOR_ICMS_UF_REM", 110},
          std::tuple{"edICMSInterestadual", "% Interestadual", "ICMS_INTERESTADUAL", 94},
          std::tuple{"edICMSPartilha", "% Partilha", "ICMS_PARTILHA", 70},
          std::tuple{"edICMSFCP", "% FCP", "ICMS_FCP", 60}, std::tuple{"edValorFCP", "Valor FCP", "VALOR_FCP", 90}}) {
        CampoCadastro(*this, g, nome, rotulo, campo, x, 96, largura);
        x += largura + 6;
    }
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edValorPIS", "Valor PIS", "VALOR_PIS", 90}, std::tuple{"edValorCOFINS", "Valor COFINS", "VALOR_COFINS", 90},
          std::tuple{"edValorINSS", "Valor INSS", "VALOR_INSS", 90}, std::tuple{"edValorCSLL", "Valor CSLL", "VALOR_CSLL", 90},
          std::tuple{"edValorIR", "Valor IR", "VALOR_IR", 90}}) {
        ui::TDBEdit* e = CampoCadastro(*this, g, nome, rotulo, campo, x, 136, largura);
        // PIS and COFINS are shown but can't be typed over, while the other three amounts stay
        // open. The conversion to std::string is needed because == on two const char pointers
        // would compare addresses instead of text.
        if (std::string(campo) == "VALOR_PIS" || std::string(campo) == "VALOR_COFINS") e->SetReadOnly(true);
        x += largura + 6;
    }

    // Texts.
    CampoCadastro(*this, p, "edCaracAdicionais", "Características adicionais", "CARACTERISTICAS_ADICIONAIS", 8, 326, 200);
    CampoCadastro(*this, p, "edCaracServico", "Características do serviço", "CARACTERISTICAS_SERVICO", 214, 326, 300);
    edServicoDescricao =
        CampoCadastro(*this, p, "edServicoDescricao", "Descrição do serviço prestado", "SERVICO_DESCRICAO", 520, 326, 300);
    RotuloCadastro(*this, p, "lbInfAdicionais", "Informações adicionais", 8, 366);
    auto* m = ui::Place<ui::TDBMemo>(p, this, "mmInfAdicionais", 8, 382, 484, 44);
    m->SetDataSource(&DSLocal);
    m->SetDataField("ICMS_INF_ADICIONAIS");
    RotuloCadastro(*this, p, "lbObsGerais", "Observações gerais", 498, 366);
    m = ui::Place<ui::TDBMemo>(p, this, "mmObsGerais", 498, 382, 484, 44);
    m->SetDataSource(&DSLocal);
    m->SetDataField("OBS_GERAIS");
    // The tabs sit at 430 and the party boxes from 452 to 602, just above the button panel that
    // montarAcoes places at 608. Moving one of these means moving the others.
    montarPessoas(430);
}

// Stacks five party boxes in the same place and lets the tab set show one at a time. The index 0
// to 4 ties everything together: tab, gbPessoa, edCpfCnpjPessoa and btnPesquisarPessoa use the
// same order, and RegrasModelo counts on 2 being the payer.
void TFormConhecimento::montarPessoas(int Y) {
    ui::TWinControl* p = SBEdicao;
    tsPessoas = ui::Place<ui::TTabSet>(p, this, "tsPessoas", 8, Y, 500, 21);
    // Must list the parties in the same order as the table below, since the tab index picks the
    // box to show.
    for (const char* t : {"Destinatário", "Remetente", "Tomador", "Expedidor", "Recebedor"}) tsPessoas->Tabs().Add(t);
    tsPessoas->TabsChanged();
    tsPessoas->OnChange = [this](ui::TObject*) {
        for (int i = 0; i < 5; ++i) gbPessoa[i]->SetVisible(i == tsPessoas->TabIndex());
    };
    // What differs from party to party. Sufixo ends the names of the columns, Pesquisar is the
    // data module search behind the button, and Controles is the list a rule enables or disables;
    // it is null for Expedidor and Recebedor, which no rule here switches off.
    struct TPessoa {
        const char* Sufixo;
        const char* Titulo;
        const char* Edit;   // the CPF/CNPJ edit's name
        void (TDMConhecimento::*Pesquisar)();
        std::vector<ui::TControl*>* Controles;
    };
    const TPessoa pessoas[5] = {
        {"DESTINATARIO", "Destinatário", "edCPFCNPJ", &TDMConhecimento::PesquisarDestinatario, &FDestinatario},
        {"REMETENTE", "Remetente", "edCpfCnpjRemetente", &TDMConhecimento::PesquisarRemetente, &FRemetente},
        {"TOMADOR", "Tomador", "edCpfCnpjTomador", &TDMConhecimento::PesquisarTomador, &FTomadorOutros},
        {"EXPEDIDOR", "Expedidor", "DBEdit16", &TDMConhecimento::PesquisarExpedidor, nullptr},
        {"RECEBEDOR", "Recebedor", "DBEdit37", &TDMConhecimento::PesquisarRecebedor, nullptr}};
    for (int i = 0; i < 5; ++i) {
        const TPessoa& pe = pessoas[i];
        const std::string s = pe.Sufixo;
        // Turns the column suffix into the form used in control names: "DESTINATARIO" becomes
        // "Destinatario", giving gbDestinatario and btnPesquisarDestinatario.
        const std::string n = rtl::Copy(s, 1, 1) + rtl::LowerCase(rtl::Copy(s, 2, 20));
        ui::TGroupBox* g = grupo(*this, p, ("gb" + n).c_str(), pe.Titulo, 8, Y + 22, 974, 150);
        gbPessoa[i] = g;
        g->SetVisible(i == 0);
        std::vector<ui::TControl*> controles;
        // Made under a temporary name and then renamed, because names such as DBEdit16 don't start
        // with the "ed" from which label names are derived. Created as edDBEdit16X, its label is
        // found below as lbDBEdit16X; the rename touches the edit alone.
        ui::TDBEdit* doc = CampoCadastro(*this, g, std::string("ed") + pe.Edit + "X", "CPF/CNPJ", "CPFCNPJ_" + s, 8, 16, 130);
        doc->SetName(pe.Edit);
        edCpfCnpjPessoa[i] = doc;
        controles.push_back(doc);
        if (auto* l = FindComponent("lb" + std::string(pe.Edit) + "X")) controles.push_back(static_cast<ui::TControl*>(l));
        // Copied out of the local table because the click handler runs long after that table is
        // gone.
        auto pesquisar = pe.Pesquisar;
        btnPesquisarPessoa[i] = acao(*this, g, ("btnPesquisar" + n).c_str(), "...", 140, 31, 24,
                                     [this, pesquisar] { (DMConhecimento().*pesquisar)(); }, "Pesquisar");
        controles.push_back(btnPesquisarPessoa[i]);
        // The index is captured by value, so each edit keeps its own search button after the loop
        // has moved on.
        doc->OnKeyDown = [this, i](ui::TObject*, ui::TKey& k, ui::TShiftState) {
            if (k == kF5) btnPesquisarPessoa[i]->Click();
        };
        // The columns each party has.
        auto tem = [&](const std::string& prefixo) {
            if (prefixo == "FANTASIA_") return s == "REMETENTE" || s == "TOMADOR";
            if (prefixo == "SUFRAMA_") return s == "DESTINATARIO";
            if (prefixo == "EMAIL_") return s == "TOMADOR" || s == "EXPEDIDOR" || s == "RECEBEDOR";
            return true;
        };
        // A column the party doesn't have is skipped and its place on the row stays empty, so the
        // boxes line up with each other. The control name joins four letters of the prefix, the
        // party and x: "NOME_" for the sender at 236 gives edNOMERemetente236.
        auto campo = [&](const char* prefixo, const char* rotulo, int x, int y, int largura) {
            const std::string c = std::string(prefixo) + s;
            if (!tem(prefixo)) return;
            comRotulo(controles, *this, CampoCadastro(*this, g, "ed" + rtl::Copy(prefixo, 1, 4) + n + std::to_string(x),
                                                      rotulo, c, x, y, largura));
        };
        campo("CODIGO_", "Código", 170, 16, 60);
        campo("NOME_", "Nome / Razão social", 236, 16, 300);
        campo("FANTASIA_", "Fantasia", 542, 16, 200);
        campo("IE_", "IE", 748, 16, 110);
        campo("SUFRAMA_", "SUFRAMA", 864, 16, 90);
        campo("LOGRADOURO_", "Logradouro", 8, 56, 300);
        campo("NUMERO_", "Número", 314, 56, 60);
        campo("COMPLEMENTO_", "Complemento", 380, 56, 150);
        campo("BAIRRO_", "Bairro", 536, 56, 150);
        campo("CEP_", "CEP", 692, 56, 80);
        campo("CIDADE_", "Cidade", 8, 96, 200);
        campo("UF_", "UF", 214, 96, 30);
        campo("TELEFONE_", "Telefone", 250, 96, 110);
        campo("EMAIL_", "E-mail", 366, 96, 250);
        if (s == "TOMADOR") {
            cbTipoIE = lista(*this, g, "cbTipoIE", "Tipo IE", &DSLocal, "TIPO_IE_TOMADOR", TiposIE, 622, 96, 170);
            controles.push_back(cbTipoIE);
        }
        // Handed over at the end of the pass, when the list is filled: this is a copy, so a
        // control added to the local list afterwards would escape the rule.
        if (pe.Controles) *pe.Controles = controles;
    }
}

// Lays out three areas: the carried documents as three grids in one place, the earlier transport
// documents, and the keys and payer's document of a complement, annulment or substitution. The
// last two show different fields by document type, so their controls are gathered in lists as they
// are made.
void TFormConhecimento::montarDocumentos() {
    ui::TWinControl* p = tsDocumentos;
    edCTeReferenciado = CampoCadastro(*this, p, "edCTeReferenciado", "Chave de acesso do CT-e referenciado",
                                      "CTE_REFERENCIADO", 8, 4, 320);
    btnPesquisarCTeReferenciado = acao(*this, p, "btnPesquisarCTeReferenciado", "...", 330, 19, 24,
                                       [this] { DMConhecimento().PesquisarCTeReferenciado(); }, "Pesquisar CT-e");
    edCTeReferenciado->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5) btnPesquisarCTeReferenciado->Click();
    };
    tsDocumentosFiscais = ui::Place<ui::TTabSet>(p, this, "tsDocumentosFiscais", 8, 46, 300, 21);
    for (const char* t : {"NF-e", "NF", "Outros"}) tsDocumentosFiscais->Tabs().Add(t);
    tsDocumentosFiscais->TabsChanged();
    pnDetalhes = painel(*this, p, "pnDetalhes", 8, 68, 974, 170);
    // The base form's detail grid fills this page.
    GrdDetalhe->SetParent(pnDetalhes);
    GrdDetalhe->SetAlign(ui::alClient);
    // Drops the columns the grid already has, so that only the three NF-e ones below remain.
    GrdDetalhe->Columns().Clear();
    for (const TColuna& c : {TColuna{"NFE_CHAVE", "Chave da NF-e", 330}, TColuna{"NFE_PIN", "PIN SUFRAMA", 90},
                             TColuna{"NFE_DATA_PREV_ENTREGA", "Previsão de entrega", 120}}) {
        ui::TColumn* col = GrdDetalhe->Columns().Add();
        col->SetFieldName(c.Campo);
        col->Title.Caption = c.Titulo;
        col->SetWidth(c.Largura);
    }
    // F5 searches only while the key column is selected; the check for a null field covers a grid
    // with no column selected. The call isn't made through a button, so it needs its own
    // MostrandoErro.
    GrdDetalhe->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5 && GrdDetalhe->SelectedField() && GrdDetalhe->SelectedField()->FieldName() == "NFE_CHAVE")
            MostrandoErro([this] { DMConhecimento().PesquisarNFe(); });
    };
    grdNF = tabela(*this, p, "grdNF", &dsNF,
                   {{"ITEM", "Item", 34}, {"NUMERO_ROMANEIO", "Romaneio", 70}, {"NUMERO_PEDIDO", "Pedido", 70},
                    {"MODELO", "Modelo", 60}, {"SERIE", "Série", 40}, {"NUMERO", "Número", 70},
                    {"DATA_EMISSAO", "Emissão", 80}, {"BASECALC_ICMS", "BC ICMS", 80}, {"VALOR_ICMS", "ICMS", 70},
                    {"BASECALC_ICMS_ST", "BC ICMS ST", 80}, {"VALOR_ICMS_ST", "ICMS ST", 70},
                    {"VALOR_PRODUTOS", "Produtos", 80}, {"VALOR_NOTA", "Valor da nota", 90}, {"CFOP", "CFOP", 50},
                    {"PESO_TOTAL", "Peso", 60}, {"PIN_SUFRAMA", "PIN SUFRAMA", 80}, {"PREV_ENTREGA", "Previsão", 80}},
                   8, 68, 974, 170);
    grdOutros = tabela(*this, p, "grdOutros", &dsOutros,
                       {{"ITEM", "Item", 34}, {"TIPO", "Tipo", 110}, {"DESCRICAO", "Descrição", 260},
                        {"NUMERO", "Número", 90}, {"DATA_EMISSAO", "Emissão", 80}, {"VALOR", "Valor", 90},
                        {"PREV_ENTREGA", "Previsão", 80}},
                       8, 68, 974, 170);
    // Index 3 is MODELO, counting ITEM as 0. The same goes for index 1, TIPO, in the other grid
    // below: a column inserted before either one would move the pick list to the wrong column.
    grdNF->Columns()[3]->PickList.Add("");
    grdNF->Columns()[3]->PickList.Add("01 - NF Modelo 01/1A e Avulsa");
    grdNF->Columns()[3]->PickList.Add("04 - NF de Produtor");
    for (const char* t : {"", "00 - Declaração", "10 - Dutoviário", "59 - CF-e SAT", "65 - NFC-e", "99 - Outros"})
        grdOutros->Columns()[1]->PickList.Add(t);
    // The NF-e grid is the one on show at first, matching tab 0, which FormCreate selects.
    grdNF->SetVisible(false);
    grdOutros->SetVisible(false);
    // The three areas share the rectangle at 8, 68, so exactly one may be visible; the tab order
    // NF-e, NF, Outros decides which.
    tsDocumentosFiscais->OnChange = [this](ui::TObject*) {
        const int i = tsDocumentosFiscais->TabIndex();
        pnDetalhes->SetVisible(i == 0);
        grdNF->SetVisible(i == 1);
        grdOutros->SetVisible(i == 2);
    };

    gbDocAnterior = grupo(*this, p, "gbDocAnterior", "Documentos de transporte anterior (Subcontratação ou Redespacho)",
                          8, 244, 974, 140);
    navegador(*this, gbDocAnterior, "navDocAnterior", &dsDocAnterior, 8, 16);
    ui::TWinControl* d = gbDocAnterior;
    CampoCadastro(*this, d, "edDocAntCPFCNPJ", "CPF/CNPJ do emissor", &dsDocAnterior, "CPF_CNPJ", 8, 44, 130);
    CampoCadastro(*this, d, "edDocAntNome", "Nome do emissor", &dsDocAnterior, "NOME", 144, 44, 260);
    CampoCadastro(*this, d, "edDocAntIE", "IE", &dsDocAnterior, "IE", 410, 44, 110);
    CampoCadastro(*this, d, "edDocAntUF", "UF", &dsDocAnterior, "UF", 526, 44, 30);
    cbTipoDocAnt = lista(*this, d, "cbTipoDocAnt", "Tipo", &dsDocAnterior, "TIPO",
                         {{"57 - Conhecimento de Transporte Eletrônico", "57"}}, 562, 44, 300);
    // The paper types follow the electronic one in the same combo, text and value in step. The
    // same table serves the payer's document further down, so a change to it reaches both lists.
    for (const auto& [t, v] : TiposDocPapel) {
        cbTipoDocAnt->Items().Add(t);
        cbTipoDocAnt->Values().Add(v);
    }
    // Covers a type picked by hand, read from the first two characters of the text. Moving to
    // another row comes through dsDocAnterior below with the stored value; both give the same
    // code, as the texts begin with it.
    cbTipoDocAnt->OnChange = [this](ui::TObject*) { RegraTipoDocAnterior(rtl::Copy(cbTipoDocAnt->Text(), 1, 2)); };
    // Two lists share this row: the key for an electronic document and the series, subseries,
    // number and date for a paper one. RegraTipoDocAnterior shows one list and hides the other.
    comRotulo(FDocAntChave, *this, CampoCadastro(*this, d, "edDocAntChave", "Chave do CT-e", &dsDocAnterior, "CHAVE_DFE", 8, 84, 330));
    comRotulo(FDocAntPapel, *this, CampoCadastro(*this, d, "edDocAntSerie", "Série", &dsDocAnterior, "SERIE", 344, 84, 50));
    comRotulo(FDocAntPapel, *this, CampoCadastro(*this, d, "edDocAntSubserie", "Subsérie", &dsDocAnterior, "SUBSERIE", 400, 84, 60));
    comRotulo(FDocAntPapel, *this, CampoCadastro(*this, d, "edDocAntNumero", "Número", &dsDocAnterior, "NUMERO", 466, 84, 80));
    comRotulo(FDocAntPapel, *this,
              CampoCadastro(*this, d, "edDocAntEmissao", "Emissão", &dsDocAnterior, "DATA_EMISSAO", 552, 84, 90));
    // The event can arrive before the data module is there or while the table is closed, and TIPO
    // can be read in neither case, hence both checks.
    dsDocAnterior.OnDataChange = [this](db::TDataSource&, db::TField*) {
        if (FDM && DMConhecimento().dstDocAnterior.Active())
            RegraTipoDocAnterior(rtl::Trim(DMConhecimento().dstDocAnterior.FieldByName("TIPO")->AsString()));
    };

    gbComplemento = grupo(*this, p, "gbComplemento", "Complemento, substituição ou anulação", 8, 390, 974, 176);
    ui::TWinControl* c = gbComplemento;
    // One edit serves three columns. It starts on CHAVE_CTE_SUBSTITUIDO, and LigarChaveFinalidade
    // moves it to the column that fits the purpose of the document.
    edChvCteSubstituidoAnuladoComplementado =
        CampoCadastro(*this, c, "edChvCteSubstituidoAnuladoComplementado", "Chave do CT-e", "CHAVE_CTE_SUBSTITUIDO", 8,
                      16, 330);
    btnPesquisarCTeSubstituidoAnuladoComplementado =
        acao(*this, c, "btnPesquisarCTeSubstituidoAnuladoComplementado", "...", 340, 31, 24,
             [this] { DMConhecimento().PesquisarCTeSubstituido(); }, "Pesquisar CT-e");
    edChvCteSubstituidoAnuladoComplementado->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5) btnPesquisarCTeSubstituidoAnuladoComplementado->Click();
    };
    // XX, 57 and 55 are the types RegraDocumentoTomador treats as electronic, identified by a key;
    // the paper types appended below need series, number and date instead.
    cbTipoDocTomador = lista(*this, c, "cbTipoDocTomador", "Tipo", &DSLocal, "TIPO_DOC_TOMADOR",
                             {{"XX - Declaração do tomador não contribuinte do ICMS ou evento de serviço em desacordo", "XX"},
                              {"57 - Conhecimento de Transporte Eletrônico", "57"},
                              {"55 - Nota Fiscal Eletrônica", "55"}},
                             8, 56, 520);
    for (const auto& [t, v] : TiposDocPapel) {
        cbTipoDocTomador->Items().Add(t);
        cbTipoDocTomador->Values().Add(v);
    }
    FTipoDocTomador[0] = cbTipoDocTomador;
    // Found by the name lista() gave the label. The lookup may yield null, which
    // RegraDocumentoTomador allows for when it walks this pair.
    FTipoDocTomador[1] = static_cast<ui::TControl*>(FindComponent("lbTipoDocTomador"));
    cbTipoDocTomador->OnChange = [this](ui::TObject*) {
        RegraDocumentoTomador(rtl::StrToIntDef(cbFinalidade->Value(), 0), rtl::Copy(cbTipoDocTomador->Text(), 1, 2));
    };
    edChaveDFeDocTomador = CampoCadastro(*this, c, "edChaveDFeDocTomador", "Chave do DF-e", "CHAVE_DOC_TOMADOR", 534, 56, 330);
    // Kept apart from the list as well, because the rule changes its caption with the document
    // type, for instance to "Chave da NF-e" for 55.
    lbChaveDFeDocTomador = static_cast<ui::TLabel*>(FindComponent("lbChaveDFeDocTomador"));
    comRotulo(FDocTomadorChave, *this, edChaveDFeDocTomador);
    btnPesquisarCteAnulacao = acao(*this, c, "btnPesquisarCteAnulacao", "...", 866, 71, 24,
                                   [this] { DMConhecimento().PesquisarDocumentoTomador(); }, "Pesquisar CT-e");
    // The search button has no label of its own and is added directly, so that it appears and
    // disappears with the key it fills.
    FDocTomadorChave.push_back(btnPesquisarCteAnulacao);
    edChaveDFeDocTomador->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5) btnPesquisarCteAnulacao->Click();
    };
    comRotulo(FDocTomadorPapel, *this,
              CampoCadastro(*this, c, "edCPFCNPJDocTomador", "CPF/CNPJ do Emissor", "CPFCNPJ_DOC_TOMADOR", 8, 96, 130));
    comRotulo(FDocTomadorPapel, *this, CampoCadastro(*this, c, "edSerieDocTomador", "Série", "SERIE_DOC_TOMADOR", 144, 96, 50));
    comRotulo(FDocTomadorPapel, *this,
              CampoCadastro(*this, c, "edSubserieDocTomador", "Subsérie", "SUBSERIE_DOC_TOMADOR", 200, 96, 60));
    comRotulo(FDocTomadorPapel, *this,
              CampoCadastro(*this, c, "edNumeroDocTomador", "Número", "NUMERO_DOC_TOMADOR", 266, 96, 80));
    // The issue date has its own list because it is also shown for an annulment, purpose 2, where
    // the other paper fields stay hidden.
    comRotulo(FDocTomadorEmissao, *this,
              CampoCadastro(*this, c, "edEmissaoDocTomador", "Emissão", "EMISSAO_DOC_TOMADOR", 352, 96, 90));
    chkAlteracaoTomador = MarcaCadastro(*this, c, "chkAlteracaoTomador", "Houve alteração do tomador",
                                        "ALTERACAO_TOMADOR", "1", "0", 8, 140);
    chkAlteracaoTomador->SetWidth(260);
}

void TFormConhecimento::montarCarga() {
    ui::TWinControl* p = tsCarga;
    // The three fields collected in FSoCTe are closed for model 67, which RegrasModelo takes care
    // of.
    comRotulo(FSoCTe, *this, CampoCadastro(*this, p, "edCargaValor", "Valor da mercadoria", "CARGA_VALOR", 8, 4, 110));
    comRotulo(FSoCTe, *this,
              CampoCadastro(*this, p, "edCargaProdPredom", "Produto predominante", "CARGA_PROD_PREDOM", 124, 4, 280));
    comRotulo(FSoCTe, *this,
              CampoCadastro(*this, p, "edCargaOutrasCarac", "Outras características", "CARGA_OUTRAS_CARAC", 410, 4, 280));
    RotuloCadastro(*this, p, "lbCargas", "Quantidades da carga", 8, 46);
    // FormCreate adds the cargo units to column 1, UNIDADE, by position, so that column has to
    // stay second.
    grdCarga = tabela(*this, p, "grdCarga", &dsCarga,
                      {{"ITEM", "Item", 34}, {"UNIDADE", "Unidade", 90}, {"TIPO", "Tipo de medida", 160},
                       {"QUANTIDADE", "Quantidade", 90}, {"VALOR", "Valor", 90}},
                      8, 62, 520, 200);
    ui::TGroupBox* g = grupo(*this, p, "gbSeguro", "Seguro", 8, 270, 974, 120);
    navegador(*this, g, "navSeguro", &dsSeguro, 8, 16);
    lista(*this, g, "cbResponsavelSeguro", "Responsável", &dsSeguro, "RESPONSAVEL", ResponsaveisSeguro, 8, 44, 180);
    CampoCadastro(*this, g, "edNomeSeguradora", "Seguradora", &dsSeguro, "NOME_SEGURADORA", 194, 44, 280);
    CampoCadastro(*this, g, "edNumeroApolice", "Nº da apólice", &dsSeguro, "NUMERO_APOLICE", 480, 44, 160);
    CampoCadastro(*this, g, "edNumeroAverbacao", "Nº da averbação", &dsSeguro, "NUMERO_AVERBACAO", 646, 44, 160);
    // Unlike its neighbours this field isn't given dsSeguro: the value belongs to the CT-e itself
    // and stays the same as the navigator above moves through the policies.
    CampoCadastro(*this, g, "edValorCargaAverbacao", "Valor da carga (averb.)", "VALOR_CARGA_AVERBACAO", 812, 44, 140);
}

void TFormConhecimento::montarCobranca() {
    ui::TWinControl* p = tsCobranca;
    CampoCadastro(*this, p, "edFaturaNumero", "Nº Fatura", "FATURA_NUMERO", 8, 4, 120);
    CampoCadastro(*this, p, "edFaturaValorOriginal", "Sub-Total R$", "FATURA_VALOR_ORIGINAL", 134, 4, 100);
    CampoCadastro(*this, p, "edFaturaValorDesconto", "Desconto R$", "FATURA_VALOR_DESCONTO", 240, 4, 100);
    CampoCadastro(*this, p, "edFaturaValorLiquido", "Valor Líquido R$", "FATURA_VALOR_LIQUIDO", 346, 4, 110)
        ->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbParcelas", "Parcelas", 8, 46);
    grdParcelas = tabela(*this, p, "grdParcelas", &dsParcelas,
                         {{"ITEM", "Item", 34}, {"NUMERO", "Número", 120}, {"VENCIMENTO", "Vencimento", 90},
                          {"VALOR", "Valor", 90}},
                         8, 62, 400, 200);
    // The freight and the amount to receive repeat two columns typed on the first page. They are
    // read-only here, so there is a single place to change them while the instalments and
    // components are filled in.
    CampoCadastro(*this, p, "edCobPrestacaoValor", "Valor do frete", "PRESTACAO_VALOR", 480, 4, 110)->SetReadOnly(true);
    CampoCadastro(*this, p, "edCobPrestacaoReceber", "Valor a receber", "PRESTACAO_VALOR_RECEBER", 596, 4, 110)
        ->SetReadOnly(true);
    RotuloCadastro(*this, p, "lbComponentes", "Componentes do valor da prestação", 480, 46);
    grdComponentes = tabela(*this, p, "grdComponentes", &dsComponente,
                            {{"ITEM", "Item", 34}, {"NOME", "Nome", 160}, {"VALOR", "Valor", 90}}, 480, 62, 320, 200);
}

void TFormConhecimento::montarLocais() {
    ui::TWinControl* p = tsLocais;
    const std::tuple<const char*, const char*, const char*, const char*> locais[3] = {
        {"Emissao", "Local de emissão", "CIDADE_EMISSAO", "UF_EMISSAO"},
        {"Inicio", "Início da prestação", "CIDADE_INICIO", "UF_INICIO"},
        {"Termino", "Término da prestação", "CIDADE_TERMINO", "UF_TERMINO"}};
    // Three blocks, 320 pixels apart: the second has its city at 328, its state at 564 and its
    // button at 600. City and state are read-only, which leaves the search as the way to fill them
    // in this page, so the two can't be typed to disagree.
    for (int i = 0; i < 3; ++i) {
        const auto& [nome, rotulo, cidade, uf] = locais[i];
        const int x = 8 + i * 320;
        CampoCadastro(*this, p, std::string("edCidade") + nome, rotulo, cidade, x, 4, 230)->SetReadOnly(true);
        CampoCadastro(*this, p, std::string("edUF") + nome, "UF", uf, x + 236, 4, 30)->SetReadOnly(true);
        // Plain copies for the click handler, which runs after the loop has ended; structured
        // bindings can't be captured by a lambda before C++20.
        const std::string c = cidade, u = uf;
        btnPesquisarCidade[i] = acao(*this, p, (std::string("btnPesquisarCidade") + nome).c_str(), "...", x + 272, 19, 24,
                                     [this, c, u] { DMConhecimento().PesquisarCidade(c, u); }, "Pesquisar cidade");
    }
    chkTemLocalEntrega = MarcaCadastro(*this, p, "chkTemLocalEntrega",
                                       "Local de entrega é diferente do endereço do destinatário", "TEM_LOCAL_ENTREGA",
                                       "1", "0", 8, 52);
    chkTemLocalEntrega->SetWidth(380);
    // Follows a click on the box. A change of record calls the same rule from DSLocalDataChange.
    chkTemLocalEntrega->OnClick = [this](ui::TObject*) { RegraLocalEntrega(); };
    ui::TDBEdit* doc = CampoCadastro(*this, p, "edCPFCNPJEntrega", "CPF/CNPJ", "CPFCNPJ_ENTREGA", 8, 76, 130);
    // From here on the delivery fields go into FEntrega as they are made, with their labels and
    // the search button, so that one check box can open or close the whole address.
    comRotulo(FEntrega, *this, doc);
    btnPesquisarEntrega = acao(*this, p, "btnPesquisarEntrega", "...", 140, 91, 24,
                               [this] { DMConhecimento().PesquisarEntrega(); }, "Pesquisar");
    FEntrega.push_back(btnPesquisarEntrega);
    doc->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5) btnPesquisarEntrega->Click();
    };
    comRotulo(FEntrega, *this, CampoCadastro(*this, p, "edNomeEntrega", "Nome", "NOME_ENTREGA", 170, 76, 320));
    ui::TGroupBox* g = grupo(*this, p, "gbEnderecoEntrega", "Endereço", 8, 118, 974, 110);
    int x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edLogradouroEntrega", "Logradouro", "LOGRADOURO_ENTREGA", 300},
          std::tuple{"edNumeroEntrega", "Número", "NUMERO_ENTREGA", 60},
          std::tuple{"edComplementoEntrega", "Complemento", "COMPLEMENTO_ENTREGA", 150},
          std::tuple{"edBairroEntrega", "Bairro", "BAIRRO_ENTREGA", 150},
          std::tuple{"edCEPEntrega", "CEP", "CEP_ENTREGA", 80}}) {
        comRotulo(FEntrega, *this, CampoCadastro(*this, g, nome, rotulo, campo, x, 16, largura));
        x += largura + 6;
    }
    comRotulo(FEntrega, *this, CampoCadastro(*this, g, "edCidadeEntrega", "Cidade", "CIDADE_ENTREGA", 8, 56, 230));
    comRotulo(FEntrega, *this, CampoCadastro(*this, g, "edUFEntrega", "UF", "UF_ENTREGA", 244, 56, 30));
    RotuloCadastro(*this, p, "lbPassagem", "Percurso (UF de passagem)", 8, 236);
    // Column 1 receives the list of states in FormCreate by position; another column placed before
    // it would take that list instead.
    grdPassagem = tabela(*this, p, "grdPassagem", &dsPassagem, {{"ITEM", "Item", 34}, {"LOCAL_PASSAGEM", "UF de passagem", 120}},
                         8, 252, 220, 200);
}

// Puts the road and the waterway panel on the same rectangle under the mode selector, where
// RegraModal shows one of them. The road panel holds the vehicles with their owners and the
// drivers; the waterway one the ship and its barges.
void TFormConhecimento::montarTransporte() {
    ui::TWinControl* p = tsTransporte;
    rgModalCTe = ui::Place<ui::TDBRadioGroup>(p, this, "rgModalCTe", 8, 4, 260, 42, "Modal");
    rgModalCTe->SetColumns(2);
    rgModalCTe->Items().Add("Rodoviário");
    rgModalCTe->Items().Add("Aquaviário");
    // Values match the items by position, so "01" is road and "03" is waterway. RegraModal tests
    // for "03", the string kept in CTE_MODAL, leading zero included.
    rgModalCTe->Values().Add("01");
    rgModalCTe->Values().Add("03");
    rgModalCTe->SetDataSource(&DSLocal);
    rgModalCTe->SetDataField("CTE_MODAL");
    rgModalCTe->OnChange = [this](ui::TObject*) { RegraModal(rgModalCTe->Value()); };
    CampoCadastro(*this, p, "edPrevEntrega", "Previsão de entrega", "PREV_ENTREGA", 276, 10, 100);

    sbRodoviario = painel(*this, p, "sbRodoviario", 0, 52, 990, 470);
    ui::TWinControl* r = sbRodoviario;
    edRNTRC = CampoCadastro(*this, r, "edRNTRC", "RNTRC do Emitente", "RNTRC", 8, 0, 100);
    edRNTRC->SetName("DBEdit7");
    btnPesquisarTransportador = acao(*this, r, "btnPesquisarTransportador", "...", 110, 15, 24,
                                     [this] { DMConhecimento().PesquisarTransportador(); }, "Pesquisar transportador");
    // F5 presses the search button, which reports its own errors. F6 has no button behind it, so
    // it is wrapped here; it opens the contacts register, and does nothing if no contacts screen
    // class is returned.
    edRNTRC->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == kF5) btnPesquisarTransportador->Click();
        else if (k == kF6) MostrandoErro([] {
                if (const TTela* t = ClasseFormContatos()) MostrarFormCadastro(ClasseFormCadastroDeTela(t), true);
            });
    };
    lista(*this, r, "cbIndLotacao", "Lotação", &DSLocal, "IND_LOTACAO", Lotacoes, 140, 0, 70);
    CampoCadastro(*this, r, "edCTRBSerie", "Série CTRB", "CTRB_SERIE", 216, 0, 70);
    CampoCadastro(*this, r, "edCTRBNumero", "Número CTRB", "CTRB_NUMERO", 292, 0, 90);
    CampoCadastro(*this, r, "edNumRegEstadual", "Nº registro estadual", "NUM_REG_ESTADUAL", 388, 0, 120);
    CampoCadastro(*this, r, "edTAF", "TAF", "TAF", 514, 0, 120);

    ui::TGroupBox* v = grupo(*this, r, "gbVeiculos", "Veículos", 8, 42, 974, 250);
    navegador(*this, v, "navVeiculos", &dsVeiculos, 8, 16);
    CampoCadastro(*this, v, "edVeicItem", "Item", &dsVeiculos, "ITEM", 8, 44, 40)->SetReadOnly(true);
    int x = 54;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edRenavam", "RENAVAM", "RENAVAM", 110}, std::tuple{"edPlaca", "Placa", "PLACA", 80},
          std::tuple{"edTara", "Tara (kg)", "TARA", 70}, std::tuple{"edCapacidadeKG", "Capacidade (kg)", "CAPACIDADE_KG", 100},
          std::tuple{"edCapacidadeM3", "Capacidade (m³)", "CAPACIDADE_M3", 100}, std::tuple{"edVeicUF", "UF", "UF", 30}}) {
        CampoCadastro(*this, v, nome, rotulo, &dsVeiculos, campo, x, 44, largura);
        x += largura + 6;
    }
    lista(*this, v, "DBEdit27", "Tipo de rodado", &dsVeiculos, "TIPO_RODADO", TiposRodado, 8, 84, 180);
    lista(*this, v, "DBEdit28", "Tipo de carroceria", &dsVeiculos, "TIPO_CARROCERIA", TiposCarroceria, 194, 84, 180);
    lista(*this, v, "DBEdit29", "Tipo de veículo", &dsVeiculos, "TIPO", TiposVeiculo, 380, 84, 120);
    lista(*this, v, "DBEdit30", "Propriedade", &dsVeiculos, "PROPRIEDADE", PropriedadesVeiculo, 506, 84, 100);
    chkVeiculoEmitente = ui::Place<ui::TDBCheckBox>(v, this, "chkVeiculoEmitente", 8, 128, 460, 19,
                                                    "Veículo pertence ao emissor do conhecimento de transporte");
    chkVeiculoEmitente->SetDataSource(&dsVeiculos);
    chkVeiculoEmitente->SetDataField("PROP_EMITENTE");
    chkVeiculoEmitente->ValueChecked = "1";
    chkVeiculoEmitente->ValueUnchecked = "0";
    // Ticking the box closes the owner's fields, as the vehicle then belongs to the issuer.
    chkVeiculoEmitente->OnClick = [this](ui::TObject*) { RegraVeiculoEmitente(); };
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edPropNome", "Proprietário", "PROP_NOME", 260}, std::tuple{"edPropCPFCNPJ", "CPF/CNPJ", "PROP_CPFCNPJ", 130},
          std::tuple{"edPropRNTRC", "RNTRC", "PROP_RNTRC", 90}, std::tuple{"edPropIE", "IE", "PROP_IE", 110},
          std::tuple{"edPropUF", "UF", "PROP_UF", 30}}) {
        comRotulo(FProprietario, *this, CampoCadastro(*this, v, nome, rotulo, &dsVeiculos, campo, x, 150, largura));
        x += largura + 6;
    }
    // Takes the x left by the loop, so it follows the state field: 8 plus the five widths and
    // their gaps gives 658. Changing a width above moves this combo too.
    comRotulo(FProprietario, *this,
              lista(*this, v, "cbTipoPropriedadeProprietarioVeiculo", "Tipo de proprietário", &dsVeiculos, "PROP_TIPO",
                    TiposProprietario, x, 150, 170));
    comRotulo(FProprietario, *this,
              CampoCadastro(*this, v, "edPropNumRegEstadual", "Nº registro estadual", &dsVeiculos, "NUMERO_REG_ESTADUAL",
                            8, 192, 130));
    comRotulo(FProprietario, *this, CampoCadastro(*this, v, "edPropTAF", "TAF", &dsVeiculos, "TAF", 144, 192, 130));
    // A null field means the whole row changed, for example when the navigator moves to another
    // vehicle. Edits of a single field are passed over, because the check box reports its own
    // click.
    dsVeiculos.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) RegraVeiculoEmitente();
    };

    ui::TGroupBox* m = grupo(*this, r, "gbMotoristas", "Motoristas", 8, 298, 974, 164);
    navegador(*this, m, "navMotoristas", &dsMotoristas, 8, 16);
    grdMotoristas = tabela(*this, m, "grdMotoristas", &dsMotoristas, {{"CPF", "CPF", 120}, {"NOME", "Nome", 320}}, 8, 44,
                           480, 98);

    pnAquaviario = painel(*this, p, "pnAquaviario", 0, 52, 990, 470);
    ui::TWinControl* a = pnAquaviario;
    x = 8;
    for (const auto& [nome, rotulo, campo, largura] :
         {std::tuple{"edBaseAFRMM", "BC do AFRMM", "BASECALC_AFRMM", 100}, std::tuple{"edValorAFRMM", "Valor do AFRMM", "VALOR_AFRMM", 100},
          std::tuple{"edNavio", "Identificação do navio", "IDENTIFICACAO_NAVIO", 260},
          std::tuple{"edNumeroViagem", "Nº da viagem", "NUMERO_VIAGEM", 90}, std::tuple{"edIRIN", "IRIN", "IRIN", 100}}) {
        CampoCadastro(*this, a, nome, rotulo, &dsAquaviario, campo, x, 0, largura);
        x += largura + 6;
    }
    lista(*this, a, "cmbDirecao", "Direção", &dsAquaviario, "DIRECAO", Direcoes, 8, 40, 100);
    lista(*this, a, "cmbTipoNavegacao", "Tipo de navegação", &dsAquaviario, "TIPO_NAVEGACAO", TiposNavegacao, 114, 40, 130);
    RotuloCadastro(*this, a, "lbBalsas", "Balsas", 8, 84);
    grdBalsas = tabela(*this, a, "grdBalsas", &dsBalsa, {{"ITEM", "Item", 34}, {"DESCRICAO", "Descrição", 360}}, 8, 100,
                       420, 160);
    // Hidden until RegraModal finds "03", so the two panels are never both visible at the start.
    pnAquaviario->SetVisible(false);
}

// Lists the letters of the CT-e, with the corrections of the current one in the frame below. Both
// are for viewing: the grid is read-only and the frame disabled, and a new letter is started
// through the data module. The buttons depend on whether the current letter has a protocol.
void TFormConhecimento::montarCartaCorrecao() {
    ui::TWinControl* p = tsCartaCorrecao;
    grdCCe = tabela(*this, p, "grdCCe", &dsCCe,
                    {{"NUMERO", "Número", 60}, {"DATA", "Data", 90}, {"PROTOCOLO_AUTORIZACAO", "Protocolo", 160},
                     {"DATAHORA_AUTORIZACAO", "Data/hora de autorização", 150}},
                    8, 8, 500, 150);
    grdCCe->SetReadOnly(true);
    // The buttons are worked out again once the call returns, so that they fit the letters as they
    // are after it.
    btnCCNovo = acao(*this, p, "btnCCNovo", "Nova carta de correção", 520, 8, 170, [this] {
        DMConhecimento().NovaCartaCorrecao();
        AtualizarBotoesCC();
    });
    // If sending stored a protocol, the refresh that follows turns this button off and the print
    // button on.
    btnCCEnviar = acao(*this, p, "btnCCEnviar", "Enviar CC-e", 520, 38, 170, [this] {
        DMConhecimento().EnviarCartaCorrecao();
        AtualizarBotoesCC();
    });
    btnCCImprimir =
        acao(*this, p, "btnCCImprimir", "Imprimir CC-e", 520, 68, 170, [this] { DMConhecimento().ImprimirCartaCorrecao(); });
    // Both stay off until AtualizarBotoesCC finds a letter they can act on.
    btnCCEnviar->SetEnabled(false);
    btnCCImprimir->SetEnabled(false);
    FrameCartaCorrecao = ColocarFrame<TFrameCartaCorrecaoCTe>(p, this, "FrameCartaCorrecao", 8, 166);
    FrameCartaCorrecao->SetEnabled(false);
    // Runs when the current letter changes as a whole; changes of one field don't matter to the
    // buttons.
    dsCCe.OnDataChange = [this](db::TDataSource&, db::TField* f) {
        if (!f) AtualizarBotoesCC();
    };
}

// Lines up the buttons that act on the whole document in a panel below the party boxes.
// AtualizaBotoes tests btnImprimir to tell whether this has been done.
void TFormConhecimento::montarAcoes() {
    auto* p = painel(*this, SBEdicao, "pnlAcoes", 8, 608, 974, 30);
    int x = 0;
    // Takes the member pointer by reference, so the new button is stored where the rest of the
    // class looks for it, and moves x on by the width plus 4: 80 wide at 0 puts the second button
    // at 84 and the third at 168.
    auto botao = [&](ui::TButton*& b, const char* nome, const char* texto, int largura, std::function<void()> f,
                     const char* dica) {
        b = acao(*this, p, nome, texto, x, 2, largura, std::move(f), dica);
        x += largura + 4;
    };
    botao(btnImprimir, "btnImprimir", "Imprimir", 80, [this] { ImprimirClick(); }, "Imprimir");
    botao(btnVisualizarNFE, "btnVisualizarNFE", "Visualizar", 80, [this] { DMConhecimento().VisualizarDACTE(); },
          "Visualizar");
    botao(btnEnviarNFE, "btnEnviarNFE", "Enviar por e-mail", 120, [this] { EnviarEmailClick(); },
          "Enviar CT-e por e-mail");
    botao(btnExportarNFe, "btnExportarNFe", "Salvar XML", 90, [this] { ExportarClick(); }, "Salvar XML do CT-e");
    botao(btnImportarNFe, "btnImportarNFe", "Importar CT-e", 110, [this] { ImportarClick(); }, "Importar CT-e");
    botao(btnCancelarCTE, "btnCancelarCTE", "Cancelar CT-e", 110, [this] { DMConhecimento().CancelarCTe(); }, nullptr);
    botao(btnDuplicar, "btnDuplicar", "&Duplicar", 90, [this] { DMConhecimento().Duplicar(); }, nullptr);
}

void TFormConhecimento::FormCreate(ui::TObject* Sender) {
    // The base class goes first, since the next statement already goes through FDM.
    TFormMCadastro1xNQUARV::FormCreate(Sender);
    TDMConhecimento& d = DMConhecimento();
    FrameCFOP->Inicializar("CFOP", &DSLocal, "CFOP", "NATUREZA_OPERACAO", [this](ui::TObject*) { PesquisarCFOP(); },
                           ClasseFormCFOP());
    // Pairs each data source with its table in the data module. The controls were bound to the
    // sources when the pages were built, so this is the step that makes records appear in them; a
    // new source needs an entry here, and one in the destructor's list if it gets handlers.
    const std::pair<db::TDataSource*, db::TDataSet*> ligacoes[] = {
        {&dsNF, &d.dstNF},           {&dsOutros, &d.dstOutros},         {&dsCarga, &d.dstCarga},
        {&dsPassagem, &d.dstPassagem}, {&dsVeiculos, &d.dstVeiculos},   {&dsMotoristas, &d.dstMotoristas},
        {&dsAquaviario, &d.dstAquaviario}, {&dsBalsa, &d.dstBalsa},     {&dsParcelas, &d.dstParcelas},
        {&dsComponente, &d.dstComponente}, {&dsSeguro, &d.dstSeguro},   {&dsDocAnterior, &d.dstDocAnterior},
        {&dsCCe, &d.dstCC},          {&dsCCeItem, &d.dstCCItem}};
    for (const auto& [fonte, dados] : ligacoes) fonte->SetDataSet(dados);
    FrameCartaCorrecao->SetDataSourceCarta(&dsCCe);
    FrameCartaCorrecao->SetDataSourceItens(&dsCCeItem);
    // The frame sets itself up for editing when it is built. Here it only displays, so the inputs
    // are hidden and the grid takes their space.
    FrameCartaCorrecao->SetEdicao(false);
    // The route's states (with "EX") and the cargo units as pick lists.
    auto ufs = ListaUFs(true, d.FBancoDados);
    // Goes to column 1, the state; column 0 is the item number. The cargo units below are added to
    // their grid in the same way.
    for (int i = 0; i < ufs->Count(); ++i) grdPassagem->Columns()[1]->PickList.Add((*ufs)[i]);
    auto unidades = d.ListaUnidadesCarga();
    for (int i = 0; i < unidades->Count(); ++i) grdCarga->Columns()[1]->PickList.Add((*unidades)[i]);
    tsPessoas->SetTabIndex(0);
    tsDocumentosFiscais->SetTabIndex(0);
    // Called by hand with no field, which stands for the whole record, so that the rules fit
    // whatever record is already loaded.
    DSLocalDataChange(DSLocal, nullptr);
    // Repeated because DSLocalDataChange returns early when the main table isn't open, and the
    // letter buttons must be set in that case too.
    AtualizarBotoesCC();
}

void TFormConhecimento::AoEntrarEdicao() {
    // The page comes before the focus: a control on a hidden page can't receive it. CanFocus still
    // guards against the model edit being disabled or not shown.
    PCEdicao->SetActivePageIndex(0);
    if (edModelo->CanFocus()) edModelo->SetFocus();
}

void TFormConhecimento::PesquisarCFOP() { DMConhecimento().PesquisarCFOP(); }

// ---- Rules ----------------------------------------------------------------------------------

void TFormConhecimento::AtualizaBotoes() {
    // The base decides first and this method then narrows the result, so that the buttons switched
    // off below stay off.
    TFormMCadastro1xNQUARV::AtualizaBotoes();
    // The base class can ask for an update before the data module or the buttons exist.
    if (!FDM || !btnImprimir) return;
    const bool mostrado = navegando();
    // Once XML is stored for the CT-e, the record on show can be neither altered nor deleted, but
    // it can still be printed and duplicated.
    if (mostrado && !DMConhecimento().TabelaPrincipal.FieldByName("CTE_XML")->IsNull()) {
        BtAlterar->SetEnabled(false);
        BtExcluir->SetEnabled(false);
    }
    btnImprimir->SetEnabled(mostrado);
    btnDuplicar->SetEnabled(mostrado);
}

// Sets the three letter buttons from the state of the main record and the current letter. A letter
// without a protocol can be sent but not printed, one with a protocol printed but not sent, and
// with no letter both are off. A new letter needs a main record on show and a letter table that is
// open and not being edited.
void TFormConhecimento::AtualizarBotoesCC() {
    if (!FDM || !btnCCNovo) return;
    TDMConhecimento& d = DMConhecimento();
    db::TDataSet& cc = d.dstCC;
    const bool carta = cc.Active() && cc.State() == db::TDataSetState::dsBrowse && !cc.IsEmpty();
    btnCCNovo->SetEnabled(d.TabelaPrincipal.Active() && !d.TabelaPrincipal.IsEmpty() &&
                          DSLocal.State() == db::TDataSetState::dsBrowse && cc.Active() &&
                          cc.State() == db::TDataSetState::dsBrowse);
    // Null and blank text both count as not registered, so an unsent letter keeps the send button
    // whichever way the column was left.
    const bool protocolo = carta && !cc.FieldByName("PROTOCOLO_AUTORIZACAO")->IsNull() &&
                           !cc.FieldByName("PROTOCOLO_AUTORIZACAO")->AsString().empty();
    btnCCEnviar->SetEnabled(carta && !protocolo);
    btnCCImprimir->SetEnabled(carta && protocolo);
}

// Turns changes of the record into rules. A null Field means another record or a reload, and
// everything is worked out again; a named one runs only the rules that depend on that column.
// Purpose, mode and the check boxes aren't handled by name, as their own controls call the rules
// when the user changes them.
void TFormConhecimento::DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) {
    TFormMCadastro1xNQUARV::DSLocalDataChange(Sender, Field);
    // Notifications can come while the window is still being set up; without the module or the
    // party tabs there is nothing to adjust.
    if (!FDM || !tsPessoas) return;
    db::TDataSet& t = DMConhecimento().TabelaPrincipal;
    if (!t.Active()) return;
    const std::string nome = Field ? Field->FieldName() : std::string();
    const int tomador = t.FieldByName("TOMADOR")->AsInteger();
    // Comes before the payer rules because it resets whole groups and may change the globalised
    // combo, while the later rules settle details within them.
    if (!Field || nome == "MODELO") RegrasModelo(rtl::Trim(t.FieldByName("MODELO")->AsString()));
    if (!Field || nome == "CTE_GLOBALIZADO" || nome == "TOMADOR")
        RegraGlobalizado(t.FieldByName("CTE_GLOBALIZADO")->AsInteger() == 1, tomador);
    if (!Field || nome == "TOMADOR") RegraTomador(tomador);
    if (!Field) {
        RegraLocalEntrega();
        RegraVeiculoEmitente();
        RegraTomador(cbTomador->ItemIndex() < 0 ? 0 : cbTomador->ItemIndex());
        const int finalidade = t.FieldByName("CTE_FINALIDADE")->AsInteger();
        RegraDocumentoTomador(finalidade, rtl::Trim(t.FieldByName("TIPO_DOC_TOMADOR")->AsString()));
        chkAlteracaoTomador->SetVisible(finalidade == 3);
        LigarChaveFinalidade(finalidade);
        RegraModal(rtl::Trim(t.FieldByName("CTE_MODAL")->AsString()));
        AtualizarBotoesCC();
    }
}

// Switches the window between the ordinary CT-e, model 57, and the CT-e OS, model 67. For 67 the
// payer combo, the document grids, the earlier documents and the cargo fields are closed, the
// service description is opened and only the payer's box is shown. Every other model gets the
// ordinary layout back.
void TFormConhecimento::RegrasModelo(const std::string& Modelo) {
    const bool os = Modelo == "67";
    // The situation can be picked by hand only for models other than 57 and 67.
    cbSituacao->SetEnabled(Modelo != "57" && Modelo != "67");
    // Read before the combo is set to "Não" just below, since the caption of the payer's box still
    // depends on the earlier choice.
    const bool globalizadoAntes = cbGlobalizado->ItemIndex() == 0;
    cbGlobalizado->SetEnabled(!os);
    if (os) cbGlobalizado->SetItemIndex(1);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{cbTomador, GrdDetalhe, grdNF, grdOutros,
                                                                  tsDocumentosFiscais, gbDocAnterior})
        c->SetEnabled(!os);
    habilitar(FSoCTe, !os);
    edServicoDescricao->SetEnabled(os);
    // The label is found by name and may be missing, in which case only the edit is switched.
    if (auto* l = dynamic_cast<ui::TControl*>(FindComponent("lbServicoDescricao"))) l->SetEnabled(os);
    tsPessoas->SetVisible(!os);
    if (!os) {
        tsPessoas->Tabs().SetStrings(0, "Destinatário");
        tsPessoas->TabsChanged();
        // Returns to the party whose tab is selected, undoing the fixed choice of the payer's box
        // made for model 67.
        for (int i = 0; i < 5; ++i) gbPessoa[i]->SetVisible(i == tsPessoas->TabIndex());
    } else {
        // A CT-e OS names its payer (the sender of a globalised one).
        for (int i = 0; i < 5; ++i) gbPessoa[i]->SetVisible(i == 2);
        gbPessoa[2]->SetCaption(globalizadoAntes ? "Remetente" : "Tomador");
    }
    if (!os) gbPessoa[2]->SetCaption("Tomador");
}

// On a globalised CT-e the sender can be typed only if it is the payer, 0, and the recipient only
// if it is the payer, 3. With payer 0 the sender is open and the recipient closed; with payer 4
// both are closed. On any other CT-e both are open.
void TFormConhecimento::RegraGlobalizado(bool Globalizado, int Tomador) {
    habilitar(FRemetente, !(Globalizado && Tomador != 0));
    habilitar(FDestinatario, !(Globalizado && Tomador != 3));
}

// The payer's own fields open for "Outros", 4, since 0 to 3 point to a party that has its own box.
// Model 67 opens them regardless of the number, because the payer is the only party shown there.
void TFormConhecimento::RegraTomador(int Tomador) {
    const bool os = FDM && rtl::Trim(DMConhecimento().TabelaPrincipal.FieldByName("MODELO")->AsString()) == "67";
    habilitar(FTomadorOutros, Tomador == 4 || os);
}

// Chooses the fields that identify the payer's document. A substitution, 3, with type 57 shows the
// type and the key; with type 01 it shows the type, the paper fields and the date. An annulment,
// 2, shows the date alone, and purposes 0 and 1 show none of them. Any type other than 57, 55 and
// XX counts as paper.
void TFormConhecimento::RegraDocumentoTomador(int Finalidade, const std::string& Tipo) {
    const bool sub = Finalidade == 3;
    const bool eletronico = Tipo == "57" || Tipo == "55" || Tipo == "XX";
    for (ui::TControl* c : FTipoDocTomador)
        if (c) c->SetVisible(sub);
    mostrar(FDocTomadorChave, sub && eletronico);
    mostrar(FDocTomadorPapel, sub && !eletronico);
    mostrar(FDocTomadorEmissao, Finalidade == 2 || (sub && !eletronico));
    lbChaveDFeDocTomador->SetCaption(Tipo == "57"   ? "Chave do CT-e"
                                     : Tipo == "55" ? "Chave da NF-e"
                                     : Tipo == "XX" ? "Chave do CT-e de anulação"
                                                    : "Chave do DF-e");
}

// Type 57 is identified by its key. Every other value, including a type not chosen yet, shows the
// paper fields, so one of the two lists is always visible.
void TFormConhecimento::RegraTipoDocAnterior(const std::string& Tipo) {
    mostrar(FDocAntChave, Tipo == "57");
    mostrar(FDocAntPapel, Tipo != "57");
}

// Tests only for the waterway code, so a mode that is road, unknown or not set shows the road
// panel and the page is never blank.
void TFormConhecimento::RegraModal(const std::string& Modal) {
    sbRodoviario->SetVisible(Modal != "03");
    pnAquaviario->SetVisible(Modal == "03");
}

// Goes by the check box as it is on screen, not by the column, so it must run after the box shows
// the right record.
void TFormConhecimento::RegraLocalEntrega() { habilitar(FEntrega, chkTemLocalEntrega->Checked()); }

// The opposite sense of the delivery rule: a ticked box closes the list, because the owner's data
// are needed only when the vehicle isn't the issuer's.
void TFormConhecimento::RegraVeiculoEmitente() { habilitar(FProprietario, !chkVeiculoEmitente->Checked()); }

// Rebinds the shared key edit to the column of the purpose: 1 complemented, 2 annulled, 3
// substituted. For the normal purpose, and any other number, the edit keeps the column it had.
void TFormConhecimento::LigarChaveFinalidade(int Finalidade) {
    const char* campo = Finalidade == 1   ? "CHAVE_CTE_COMPLEMENTADO"
                        : Finalidade == 2 ? "CHAVE_CTE_ANULADO"
                        : Finalidade == 3 ? "CHAVE_CTE_SUBSTITUIDO"
                                          : nullptr;
    if (campo) edChvCteSubstituidoAnuladoComplementado->SetDataField(campo);
}

// ---- Actions --------------------------------------------------------------------------------

void TFormConhecimento::ImprimirClick() {
    // Tested again although the button is off in these cases, so that issuing can't start on a
    // record still being edited or on an empty table.
    if (!navegando()) return;
    const std::string m = rtl::Trim(DMConhecimento().TabelaPrincipal.FieldByName("MODELO")->AsString());
    if (m != "57" && m != "67") return;
    // Without XML first built, sent and saved; then printed.
    DMConhecimento().EmitirCTe();
}

void TFormConhecimento::EnviarEmailClick() {
    // The known addresses are offered as the starting text, and the same string comes back with
    // what the user made of it. Cancelling the question sends nothing.
    std::string destinos = DMConhecimento().EmailsCTe();
    if (ui::InputQuery("Enviar CT-e por Email", "Informe o e-mail dos destinatários separados por ;", destinos))
        DMConhecimento().EnviarEmail(destinos);
}

void TFormConhecimento::ExportarClick() {
    // The shared routine gets the access key and a callback that writes the XML to the file name
    // it is handed, so the data module isn't involved until there is a name.
    ExportarXMLTransporte("CT-e", "cte", rtl::Trim(DMConhecimento().TabelaPrincipal.FieldByName("CTE_CHAVE")->AsString()),
                          [this](const std::string& f) { DMConhecimento().ExportarXML(f); });
}

void TFormConhecimento::ImportarClick() {
    // The callback imports one file and passes the result of ImportarCTE back to the shared
    // routine.
    ImportarXMLTransporte("CT-e", "cte", [this](const std::string& a) { return DMConhecimento().ImportarCTE(a); });
}

// Ties this window class to the name by which the screen is registered; the name is a plain
// string, so renaming the class doesn't change it.
void RegistrarTelasConhecimento() { RegistrarTela<TFormConhecimento>("ConhecimentodeTransporte1"); }

}  // namespace quarv
