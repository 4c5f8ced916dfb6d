#include "platform/ui/Roteiro.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

namespace ui {

namespace {

using Relogio = std::chrono::steady_clock;

class TRoteiro : public IInteraction {
public:
    TRoteiro(std::shared_ptr<IInteraction> interacao, std::function<bool(TCustomForm&, const std::string&)> foto,
             const std::string& arquivo, std::string log)
        : interacao_(std::move(interacao)), foto_(std::move(foto)), log_(std::move(log)) {
        const size_t barra = arquivo.find_last_of('/');
        pasta_ = barra == std::string::npos ? std::string() : arquivo.substr(0, barra + 1);
        if (const char* fotos = std::getenv("QUARV_SCREENSHOT_DIR"); fotos && *fotos)
            pasta_ = std::string(fotos) + "/";
        std::ifstream in(arquivo);
        for (std::string linha; std::getline(in, linha);) {
            while (!linha.empty() && (linha.back() == '\r' || linha.back() == ' ')) linha.pop_back();
            const size_t inicio = linha.find_first_not_of(' ');
            if (inicio == std::string::npos || linha[inicio] == '#') continue;
            passos_.push_back(linha.substr(inicio));
        }
        if (!in.eof() && passos_.empty()) registrar("FALHA " + arquivo + ": o roteiro não pôde ser lido");
        // Lives as long as the program (the interaction is given up only at
        // its end, when the loop is gone).
        timer_ = new TTimer(nullptr);
        timer_->SetInterval(100);
        timer_->SetOnTimer([this](TObject*) { passo(); });
    }
    TModalResult MessageBox(const TMessageRequest& r) override {
        registrar("mensagem: " + r.Text);
        TMsgDlgBtn botao = r.Default;
        if (botao == 0 || (r.Buttons & botao) == 0)
            for (unsigned b = 1; b != 0 && b <= r.Buttons; b <<= 1)
                if (r.Buttons & b) {
                    botao = static_cast<TMsgDlgBtn>(b);
                    break;
                }
        return ButtonResult(botao);
    }
    bool Input(const TInputRequest& r, std::string& value) override { return interacao_->Input(r, value); }
    bool FileDialog(const TFileRequest& r, std::vector<std::string>& files) override {
        return interacao_->FileDialog(r, files);
    }
    void ModalStarted(TCustomForm& form) override { interacao_->ModalStarted(form); }

private:
    void registrar(const std::string& linha) {
        std::ofstream out(log_, std::ios::app);
        out << linha << "\n";
    }
    void falhar(const std::string& passo, const std::string& motivo) {
        registrar("FALHA " + passo + ": " + motivo);
        proximo_ = passos_.size();
        timer_->SetEnabled(false);
        Application().Terminate();
    }
    TCustomForm* formulario(const std::string& nome) const {
        for (int i = 0; i < Screen().FormCount(); ++i) {
            TCustomForm* f = Screen().Forms(i);
            if (f->Visible() && f->Name() == nome) return f;
        }
        return nullptr;
    }
    // One step a tick; the actions run as posted calls, so that a window
    // they show modally leaves the timer free for the steps after them.
    void passo() {
        if (proximo_ >= passos_.size()) {
            timer_->SetEnabled(false);
            return;
        }
        const std::string passo = passos_[proximo_];
        std::istringstream in(passo);
        std::string comando, nome;
        in >> comando >> nome;
        std::string resto;
        std::getline(in, resto);
        if (!resto.empty() && resto.front() == ' ') resto.erase(0, 1);
        if (comando == "janela") {
            if (!esperandoDesde_) esperandoDesde_ = Relogio::now();
            if (formulario(nome)) {
                atual_ = nome;
                esperandoDesde_.reset();
                concluir(passo);
            } else if (Relogio::now() - *esperandoDesde_ > std::chrono::minutes(1)) {
                falhar(passo, "a janela não apareceu");
            }
            return;
        }
        if (comando == "espera") {
            if (!esperandoDesde_) esperandoDesde_ = Relogio::now();
            if (Relogio::now() - *esperandoDesde_ >= std::chrono::milliseconds(std::atoi(nome.c_str()))) {
                esperandoDesde_.reset();
                concluir(passo);
            }
            return;
        }
        if (comando == "fim") {
            concluir(passo);
            Application().Terminate();
            return;
        }
        TCustomForm* f = formulario(atual_);
        if (!f) {
            falhar(passo, "a janela " + atual_ + " não está aberta");
            return;
        }
        if (comando == "menu") {
            auto* item = f->Find<TMenuItem>(nome);
            if (!item) return falhar(passo, "item de menu inexistente");
            concluir(passo);
            Application().Post([item] { item->Click(); });
        } else if (comando == "clique") {
            auto* c = f->Find<TControl>(nome);
            if (!c) return falhar(passo, "controle inexistente");
            if (!c->Enabled()) return falhar(passo, "controle desabilitado");
            concluir(passo);
            Application().Post([c] { c->Click(); });
        } else if (comando == "texto") {
            auto* c = f->Find<TWinControl>(nome);
            if (!c) return falhar(passo, "controle inexistente");
            if (!c->CanFocus()) return falhar(passo, "controle não pode receber o foco");
            c->SetFocus();
            TypeText(c, resto);
            concluir(passo);
        } else if (comando == "foto") {
            if (!foto_ || !foto_(*f, nome.find('/') == 0 ? nome : pasta_ + nome))
                return falhar(passo, "a imagem não pôde ser gravada");
            concluir(passo);
        } else {
            falhar(passo, "passo desconhecido");
        }
    }
    void concluir(const std::string& passo) {
        registrar("ok " + passo);
        ++proximo_;
    }

    std::shared_ptr<IInteraction> interacao_;
    std::function<bool(TCustomForm&, const std::string&)> foto_;
    std::string log_, pasta_, atual_;
    std::vector<std::string> passos_;
    size_t proximo_ = 0;
    std::optional<Relogio::time_point> esperandoDesde_;
    TTimer* timer_ = nullptr;
};

}  // namespace

std::shared_ptr<IInteraction> InteracaoComRoteiro(std::shared_ptr<IInteraction> interacao,
                                                  std::function<bool(TCustomForm&, const std::string&)> foto) {
    const char* arquivo = std::getenv("QUARV_ROTEIRO");
    if (!arquivo || !*arquivo) return interacao;
    const char* log = std::getenv("QUARV_ROTEIRO_LOG");
    return std::make_shared<TRoteiro>(std::move(interacao), std::move(foto), arquivo,
                                      log && *log ? std::string(log) : std::string(arquivo) + ".log");
}

}  // namespace ui
