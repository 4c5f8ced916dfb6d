#include "framework/UnitVisualizaRelatorio.h"

#include <cstdio>

#include "common/ContasIntegracao.h"
#include "common/Funcoes.h"
#include "framework/RelatorioDados.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"

namespace quarv {

namespace {

// Account 2 serves the older layouts' previews.
constexpr int ContaEmailVisualizacao = 2;

std::vector<std::string> ImpressorasCups() {
    std::vector<std::string> lista;
    // A fixed command line: nothing of the user's reaches the shell.
    FILE* p = ::popen("lpstat -e 2>/dev/null", "r");
    if (!p) return lista;
    char linha[512];
    while (std::fgets(linha, sizeof linha, p)) {
        std::string nome = rtl::Trim(linha);
        if (!nome.empty()) lista.push_back(nome);
    }
    ::pclose(p);
    return lista;
}

TListaImpressoras& ListaImpressoras() {
    static TListaImpressoras l = ImpressorasCups;
    return l;
}

}  // namespace

void SetListaImpressoras(TListaImpressoras lista) { ListaImpressoras() = lista ? std::move(lista) : ImpressorasCups; }
std::vector<std::string> ListarImpressoras() { return ListaImpressoras()(); }

bool EnviarVisualizacaoPorEmail(const report::TPreparedReport& relatorio, db::TIBDatabase* bd) {
    std::string principal;
    std::vector<std::string> copias;
    if (!PerguntarDestinatarios({}, principal, copias)) return false;
    const TSMTP smtp = SMTPDaConta(*GetContasEmail(ContaEmailVisualizacao, bd));
    std::string senha = smtp.Password;
    if (senha.empty()) ui::PasswordQuery("Enviar e-mail", "Senha do SMTP", senha);
    if (senha.empty()) return false;
    return EnviarRelatorioSMTP(smtp, senha, principal, copias, relatorio.Title, {}, relatorio,
                               NomeArquivoValido(relatorio.Title) + ".pdf");
}

TFormConfiguraImpressao::TFormConfiguraImpressao(ui::TComponent* owner, const std::vector<std::string>& impressoras)
    : ui::TForm(owner) {
    SetName("FormConfiguraImpressao");
    SetCaption("Configurar Impressão");
    SetClientWidth(360);
    SetClientHeight(120);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    auto rotulo = [this](const char* nome, const char* texto, int topo) {
        auto* l = new ui::TLabel(this);
        l->SetName(nome);
        l->SetCaption(texto);
        l->SetBounds(12, topo + 3, 80, 15);
        l->SetParent(this);
        return l;
    };
    lblImpressora = rotulo("lblImpressora", "Impressora:", 12);
    cbImpressora = new ui::TComboBox(this);
    cbImpressora->SetName("cbImpressora");
    cbImpressora->SetStyle(ui::csDropDownList);
    cbImpressora->SetBounds(96, 12, 250, 21);
    cbImpressora->SetParent(this);
    for (const auto& i : impressoras) cbImpressora->Items().Add(i);
    lblCopias = rotulo("lblCopias", "Cópias:", 44);
    seCopias = new ui::TSpinEdit(this);
    seCopias->SetName("seCopias");
    seCopias->SetBounds(96, 44, 60, 21);
    seCopias->SetMinValue(1);
    seCopias->SetMaxValue(999);
    seCopias->SetValue(1);
    seCopias->SetParent(this);
    BtOK = new ui::TButton(this);
    BtOK->SetName("BtOK");
    BtOK->SetCaption("&OK");
    BtOK->SetBounds(176, 84, 80, 25);
    BtOK->SetDefault(true);
    BtOK->ModalResult = ui::mrOk;
    BtOK->SetParent(this);
    BtCancelar = new ui::TButton(this);
    BtCancelar->SetName("BtCancelar");
    BtCancelar->SetCaption("&Cancelar");
    BtCancelar->SetBounds(266, 84, 80, 25);
    BtCancelar->Cancel = true;
    BtCancelar->ModalResult = ui::mrCancel;
    BtCancelar->SetParent(this);
}

bool EscolherImpressora(report::TPrintJob& trabalho) {
    auto* f = new TFormConfiguraImpressao(nullptr, ListarImpressoras());
    const int atual = f->cbImpressora->Items().IndexOf(trabalho.Printer);
    f->cbImpressora->SetItemIndex(atual);
    f->seCopias->SetValue(trabalho.Copies < 1 ? 1 : trabalho.Copies);
    bool escolheu = false;
    try {
        f->AfterConstruction();
        if (f->ShowModal() == ui::mrOk && f->cbImpressora->ItemIndex() >= 0) {
            trabalho.Printer = f->cbImpressora->Text();
            trabalho.Copies = f->seCopias->Value();
            escolheu = true;
        }
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return escolheu;
}

report::TFormVisualizaRelatorio* NovaVisualizacao(ui::TComponent* owner,
                                                  std::shared_ptr<const report::TPreparedReport> relatorio,
                                                  db::TIBDatabase* bd) {
    auto* f = new report::TFormVisualizaRelatorio(owner, std::move(relatorio));
    f->OnEnviarEmail = [bd](report::TFormVisualizaRelatorio& v) { EnviarVisualizacaoPorEmail(v.Relatorio(), bd); };
    f->OnConfigurarImpressao = [](report::TFormVisualizaRelatorio& v) { EscolherImpressora(v.Trabalho); };
    return f;
}

}  // namespace quarv
