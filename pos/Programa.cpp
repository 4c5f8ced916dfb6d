/*
 * Takes the point-of-sale process from its first check to its exit code. ExecutarPDVQUARV lets the
 * instance count decide whether to go on, then prepares the interface and the credential key,
 * builds the two data modules and stays in the message loop while the sale screen is up. An
 * exception in that stretch is shown and turns the exit code to 1, but the teardown below still
 * runs. A stop asked for by the system is only logged when it arrives; closing the forms and the
 * login row waits until the loop has returned.
 */
#include "pos/Programa.h"

#include <iostream>
#include <memory>

#include "common/AcessoDados.h"
#include "common/Credenciais.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Folders.h"
#include "platform/os/Instances.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Signals.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/TelaPrinc.h"

namespace quarv::pdv {

namespace {
std::unique_ptr<os::TCountedInstance>& InstanciaContada() {
    static std::unique_ptr<os::TCountedInstance> i;
    return i;
}
}  // namespace

bool LerPermitirMultiplasInstancias() {
    // The machine-wide value serves as the default of the per-user read, so a per-user entry wins
    // even when it is false: machine true and user false gives false, machine true and no user
    // entry gives true.
    const bool maquina = GetIniFile2().ReadBool("OpcoesGerais", "PermitirMultiplasInstancias", false);
    return GetIniFile().ReadBool("OpcoesGerais", "PermitirMultiplasInstancias", maquina);
}

void TrazerParaFrente() {
    ui::TCustomForm* alvo = nullptr;
    auto& s = ui::Screen();
    // There is no break, so with several modal windows open the last one in the Forms order is
    // chosen.
    for (int i = 0; i < s.FormCount(); ++i) {
        ui::TCustomForm* f = s.Forms(i);
        if (f->Visible() && f->Modal()) alvo = f;
    }
    if (!alvo) alvo = FTelaPrinc;
    if (!alvo) return;
    if (alvo->WindowState() == ui::wsMinimized) alvo->SetWindowState(ui::wsNormal);
    alvo->BringToFront();
    if (DMDados) DMDados->GravarLog("Outra cópia do programa foi iniciada: janela trazida para a frente");
}

bool VerificarInstanciaAnterior(int maximo) {
    // The counter is built once and later calls only check it again. Its callback just posts to
    // the loop, so the windows are touched there and not wherever the notice arrives.
    if (!InstanciaContada())
        InstanciaContada() = std::make_unique<os::TCountedInstance>(
            os::ProgramFileName(), [] { ui::Application().Post([] { TrazerParaFrente(); }); });
    return InstanciaContada()->Check(maximo);
}

namespace {
// The operator's login row marked closed, as the business-management
// program does when its session ends; a failure is only logged.
void EncerrarSessaoPDV(TDMDados& dados) {
    if (!dados.Conectado()) return;
    try {
        db::TIBTransaction tr(&dados.ConexaoQUARV);
        db::TTransactionGuard guarda(tr);
        db::TIBSQL q(&dados.ConexaoQUARV, &tr);
        q.SQL().SetText("update LOG_ACESSO set STATUS = :STATUS where ID_ACESSO = :ID_ACESSO");
        q.ParamByName("STATUS")->SetAsInteger(StatusAcessoFechado);
        q.ParamByName("ID_ACESSO")->SetAsInteger(NumeroAcesso);
        q.ExecQuery();
        q.Close();
        guarda.Commit();
    } catch (const std::exception& e) {
        dados.GravarLog(std::string("[E] Encerrar sessão: ") + e.what());
    }
}
}  // namespace

int ExecutarPDVQUARV(const std::function<void()>& instalarInterface) {
    // Before any window or connection, without a message.
    if (VerificarInstanciaAnterior(LerPermitirMultiplasInstancias() ? 9999 : 1)) return 0;
    if (instalarInterface) instalarInterface();
    // The installation's credential key, made at the first start.
    PrepararChaveCredenciais(true);
    auto& app = ui::Application();
    ui::SetOnEndRequest([](int sinal) {
        if (DMDados)
            DMDados->GravarLog(std::string("Encerramento pedido pelo sistema (") + ui::SignalName(sinal) +
                               "): edições em andamento canceladas, sessão encerrada");
    });
    app.SetTitle("PDV QUARV");
    if (app.ExeName.empty()) app.ExeName = os::ProgramFileName();
    int codigo = 0;
    // Declared outside the try so that the teardown can free whatever was built before an
    // exception; a module that was never built stays null and is skipped.
    TDMDados* dados = nullptr;
    TDMVenda* venda = nullptr;
    try {
        dados = new TDMDados(nullptr);
        venda = new TDMVenda(*dados, nullptr);
        if (dados->Terminar()) {
            codigo = 1;
        } else {
            TFTelaPrinc* tela = nullptr;
            app.CreateForm(tela);
            if (!app.Terminated()) app.Run();
        }
    } catch (const std::exception& e) {
        app.ShowException(e);
        codigo = 1;
    }
    // Ended from outside: the windows close without a question and the
    // operator's session is marked closed.
    if (ui::EndRequested()) {
        ui::CloseFormsForEnd();
        // Without a login number there is no LOG_ACESSO row to close.
        if (NumeroAcesso > 0 && DMDados) EncerrarSessaoPDV(*DMDados);
    }
    // The windows go before the data module; the count last.
    app.DestroyComponents();
    if (venda) ui::Free(venda);
    if (dados) ui::Free(dados);
    LiberarConfiguracoes();
    LiberarParametros();
    InstanciaContada().reset();
    return codigo;
}

}  // namespace quarv::pdv
