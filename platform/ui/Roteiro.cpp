#include "platform/ui/Roteiro.h"

#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Clock.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Tabs.h"

namespace ui {

namespace {

// The component of that name among what dono owns, at any depth.
TComponent* procurar(const TComponent& dono, std::string_view nome) {
    if (TComponent* c = dono.FindComponent(nome)) return c;
    for (int i = 0; i < dono.ComponentCount(); ++i)
        if (TComponent* c = procurar(*dono.Components(i), nome)) return c;
    return nullptr;
}

// The component of a path of names ("frame/edCodigo"), each looked up
// among what the one before owns.
TComponent* localizar(const TComponent& raiz, const std::string& caminho) {
    const TComponent* atual = &raiz;
    TComponent* achado = nullptr;
    for (const std::string& nome : rtl::SplitString(caminho, "/")) {
        if (nome.empty() || !(achado = procurar(*atual, nome))) return nullptr;
        atual = achado;
    }
    return achado;
}

// A message's text on one line of the log: each line break (CR LF, CR or
// LF) as " / ", so that a test compares the whole text.
std::string UmaLinha(std::string_view texto) {
    std::string r;
    for (size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\r' || texto[i] == '\n') {
            if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') ++i;
            r += " / ";
        } else {
            r += texto[i];
        }
    }
    return r;
}

// A caption as compared: without its accelerator mark, case ignored.
std::string semAtalho(std::string_view s) {
    return rtl::AnsiUpperCase(rtl::StringReplace(std::string(s), "&", "", rtl::rfReplaceAll));
}

// "MenuFiscal/Suprimento...": the item of that caption of a pop-up menu (or
// of a menu item) the form owns, as the user picks it in the menu the
// pop-up shows; nothing when the menu or the caption is not there.
TMenuItem* itemPorLegenda(const TComponent& form, const std::string& caminho) {
    const std::size_t barra = caminho.find('/');
    if (barra == std::string::npos) return nullptr;
    TComponent* c = localizar(form, caminho.substr(0, barra));
    TMenuItem* pai = nullptr;
    if (auto* m = dynamic_cast<TMenu*>(c)) pai = &m->Items();
    else pai = dynamic_cast<TMenuItem*>(c);
    if (!pai) return nullptr;
    const std::string legenda = semAtalho(caminho.substr(barra + 1));
    for (int i = 0; i < pai->Count(); ++i)
        if (semAtalho(pai->Items(i)->Caption()) == legenda) return pai->Items(i);
    return nullptr;
}

// "Ctrl+F5", "Enter", "a": the key and its modifiers.
bool lerTecla(const std::string& texto, TKey& tecla, TShiftState& shift) {
    shift = 0;
    std::vector<std::string> partes = rtl::SplitString(texto, "+");
    if (partes.empty()) return false;
    for (size_t i = 0; i + 1 < partes.size(); ++i) {
        const std::string m = rtl::AnsiUpperCase(partes[i]);
        if (m == "CTRL") shift |= ssCtrl;
        else if (m == "ALT") shift |= ssAlt;
        else if (m == "SHIFT") shift |= ssShift;
        else return false;
    }
    const std::string nome = partes.back();
    const std::string n = rtl::AnsiUpperCase(nome);
    static const std::pair<const char*, TKey> nomes[] = {
        {"ENTER", VK_RETURN}, {"ESC", VK_ESCAPE},      {"TAB", VK_TAB},       {"ESPACO", VK_SPACE},
        {"ESPAÇO", VK_SPACE}, {"BACKSPACE", VK_BACK},  {"DEL", VK_DELETE},    {"INSERT", VK_INSERT},
        {"HOME", VK_HOME},    {"END", VK_END},         {"PAGEUP", VK_PRIOR},  {"PAGEDOWN", VK_NEXT},
        {"CIMA", VK_UP},      {"BAIXO", VK_DOWN},      {"ESQUERDA", VK_LEFT}, {"DIREITA", VK_RIGHT},
    };
    for (const auto& [k, v] : nomes)
        if (n == k) {
            tecla = v;
            return true;
        }
    if (n.size() >= 2 && n[0] == 'F') {
        const int f = rtl::StrToIntDef(n.substr(1), 0);
        if (f < 1 || f > 12) return false;
        tecla = static_cast<TKey>(VK_F1 + f - 1);
        return true;
    }
    if (n.size() == 1 && ((n[0] >= 'A' && n[0] <= 'Z') || (n[0] >= '0' && n[0] <= '9'))) {
        tecla = static_cast<TKey>(n[0]);
        return true;
    }
    return false;
}

// A message as the log keeps it: on each of its lines, what follows a label
// that names a password ("Senha inicial: ...", "Nova senha: ...") masked.
// Sets mascarou when something was.
std::string semSenhas(const std::string& texto, bool& mascarou) {
    std::string r;
    size_t inicio = 0;
    while (inicio <= texto.size()) {
        size_t fim = texto.find_first_of("\r\n", inicio);
        if (fim == std::string::npos) fim = texto.size();
        std::string linha = texto.substr(inicio, fim - inicio);
        const size_t dois = linha.find(':');
        if (dois != std::string::npos && rtl::AnsiLowerCase(linha.substr(0, dois)).find("senha") != std::string::npos &&
            !rtl::Trim(linha.substr(dois + 1)).empty()) {
            linha = linha.substr(0, dois + 1) + " ****";
            mascarou = true;
        }
        r += linha;
        if (fim < texto.size()) r += texto[fim];
        inicio = fim + 1;
    }
    return r;
}

// The number of "3" (1 the first) as an index, -1 when not a number.
int indice(const std::string& texto) {
    const int n = rtl::StrToIntDef(rtl::Trim(texto), 0);
    return n > 0 ? n - 1 : -1;
}

class TRoteiro : public IInteraction {
public:
    TRoteiro(std::shared_ptr<IInteraction> interacao, std::function<bool(TCustomForm&, const std::string&)> foto,
             const std::string& arquivo, std::string log)
        : interacao_(std::move(interacao)), foto_(std::move(foto)), log_(std::move(log)) {
        if (const char* senhas = std::getenv("QUARV_ROTEIRO_SENHAS"); senhas && *senhas) senhas_ = senhas;
        const size_t barra = arquivo.find_last_of('/');
        pastaRoteiro_ = barra == std::string::npos ? std::string() : arquivo.substr(0, barra + 1);
        pasta_ = pastaRoteiro_;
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
        // Owned by the application: freed with it, before the interaction.
        timer_ = new TTimer(&Application());
        vivo_ = timer_;
        timer_->SetInterval(100);
        timer_->SetOnTimer([this](TObject*) { passo(); });
    }
    ~TRoteiro() override {
        if (TTimer* t = vivo_.get()) Free(t);
    }
    TModalResult MessageBox(const TMessageRequest& r) override {
        bool mascarou = false;
        registrar("mensagem: " + UmaLinha(semSenhas(r.Text, mascarou)));
        // Whole only where the test asked for it, in a file of its own.
        if (mascarou && !senhas_.empty()) {
            const bool nova = !rtl::FileExists(senhas_);
            if (nova) rtl::CreateNewFile(senhas_, 0600);
            std::ofstream(senhas_, std::ios::app) << "mensagem: " << UmaLinha(r.Text) << "\n";
        }
        TMsgDlgBtn botao = r.Default;
        if (botao == 0 || (r.Buttons & botao) == 0)
            for (unsigned b = 1; b != 0 && b <= r.Buttons; b <<= 1)
                if (r.Buttons & b) {
                    botao = static_cast<TMsgDlgBtn>(b);
                    break;
                }
        // The answer given ahead: for the next message, or, with a text, for
        // the next one that holds it (those before it take their default).
        if (const std::optional<TResposta> resposta = tomar(TDialogKind::Message, r.Text)) {
            const TResposta& a = *resposta;
            bool achado = false;
            for (unsigned b = 1; b != 0 && b <= r.Buttons; b <<= 1)
                if ((r.Buttons & b) && semAtalho(ButtonCaption(static_cast<TMsgDlgBtn>(b))) == semAtalho(a.Valor)) {
                    botao = static_cast<TMsgDlgBtn>(b);
                    achado = true;
                }
            if (!achado) {
                abandonar("resposta " + a.Valor, "a mensagem não tem esse botão");
                return ButtonResult(botao);
            }
            registrar("botão: " + rtl::StringReplace(ButtonCaption(botao), "&", "", rtl::rfReplaceAll));
            ultima_.clear();
            return ButtonResult(botao);
        }
        // The same message over and over with no answer given (a retry the
        // default button repeats): the run ends, answered No or Cancel.
        repetidas_ = r.Text == ultima_ ? repetidas_ + 1 : 0;
        ultima_ = r.Text;
        if (repetidas_ >= 10) {
            for (TMsgDlgBtn b : {mbNo, mbCancel, mbAbort})
                if (r.Buttons & b) botao = b;
            repetidas_ = 0;
            abandonar("mensagem", "a mesma mensagem voltou dez vezes");
        }
        registrar("botão: " + rtl::StringReplace(ButtonCaption(botao), "&", "", rtl::rfReplaceAll));
        return ButtonResult(botao);
    }
    bool Input(const TInputRequest& r, std::string& value) override {
        const std::optional<TResposta> resposta = tomar(TDialogKind::Input, {});
        if (!resposta) {
            abandonar("entrada", "\"" + r.Prompt + "\" sem resposta no roteiro");
            return false;
        }
        const TResposta& a = *resposta;
        registrar("entrada: " + r.Prompt + (a.Cancelar ? " (cancelada)" : r.Password ? " (senha)" : " = " + a.Valor));
        if (a.Cancelar) return false;
        value = a.Valor;
        return true;
    }
    bool FileDialog(const TFileRequest& r, std::vector<std::string>& files) override {
        const std::optional<TResposta> resposta = tomar(TDialogKind::OpenFile, {});
        if (!resposta) {
            abandonar("arquivo", "\"" + r.Title + "\" sem resposta no roteiro");
            return false;
        }
        const TResposta& a = *resposta;
        registrar("arquivo: " + r.Title + (a.Cancelar ? " (cancelado)" : " = " + a.Valor));
        if (a.Cancelar) return false;
        files.clear();
        for (const std::string& f : rtl::SplitString(a.Valor, ";"))
            if (!f.empty()) files.push_back(f.front() == '/' ? f : pastaRoteiro_ + f);
        return !files.empty();
    }
    void ModalStarted(TCustomForm& form) override {
        modais_.emplace_back(&form);
        interacao_->ModalStarted(form);
    }

private:
    // An answer given ahead for the next dialog of its kind (file and folder
    // dialogs share one kind).
    struct TResposta {
        TDialogKind Tipo;
        std::string Valor, Texto;
        bool Cancelar = false;
    };

    // The first answer given ahead for a dialog of that kind (for a message:
    // one without a text, or whose text the message holds), taken.
    std::optional<TResposta> tomar(TDialogKind tipo, const std::string& texto) {
        for (auto i = respostas_.begin(); i != respostas_.end(); ++i) {
            if (i->Tipo != tipo || (!i->Texto.empty() && texto.find(i->Texto) == std::string::npos)) continue;
            TResposta a = *i;
            respostas_.erase(i);
            return a;
        }
        return std::nullopt;
    }
    void registrar(const std::string& linha) {
        std::ofstream out(log_, std::ios::app);
        out << linha << "\n";
    }
    void falhar(const std::string& passo, const std::string& motivo) {
        registrar("FALHA " + passo + ": " + motivo);
        proximo_ = passos_.size();
        if (TTimer* t = vivo_.get()) t->SetEnabled(false);
        Application().Terminate();
    }
    // A dialog the steps did not foresee: the run ends (the dialog is
    // cancelled, so the program's own handler runs to its end).
    void abandonar(const std::string& passo, const std::string& motivo) {
        respostas_.clear();
        falhar(passo, motivo);
    }
    TCustomForm* formulario(const std::string& nome) const {
        for (int i = 0; i < Screen().FormCount(); ++i) {
            TCustomForm* f = Screen().Forms(i);
            if (f->Visible() && f->Name() == nome) return f;
        }
        return nullptr;
    }
    int64_t agora() const { return Application().Clock().NowMs(); }
    bool textoSecreto(const std::string& nome) {
        TCustomForm* f = formulario(atual_);
        auto* c = f ? dynamic_cast<TControl*>(localizar(*f, nome)) : nullptr;
        if (!c) return true;
        const auto* e = dynamic_cast<TCustomEdit*>(c);
        return c->Secreto || (e && e->PasswordChar() != 0);
    }
    // The window shown modally last and still open: a user reaches no other.
    TCustomForm* modalAberta() {
        while (!modais_.empty()) {
            TCustomForm* m = modais_.back().get();
            if (m && m->Modal() && m->Visible()) return m;
            modais_.pop_back();
        }
        return nullptr;
    }
    // Runs the action on the loop, so that a window it shows modally leaves
    // the timer free for the steps after it.
    void depois(const std::string& passo, std::function<void()> acao) {
        concluir(passo);
        Application().Post(std::move(acao));
    }
    // One step a tick.
    void passo() {
        if (proximo_ >= passos_.size()) {
            timer_->SetEnabled(false);
            return;
        }
        std::string passo = passos_[proximo_];
        std::istringstream in(passo);
        std::string comando, nome;
        in >> comando >> nome;
        std::string resto;
        std::getline(in, resto);
        if (!resto.empty() && resto.front() == ' ') resto.erase(0, 1);
        // The text typed into a secret control (or into one that is not
        // there, which may be) is kept out of the log, whatever follows.
        const std::string digitado = passo;
        if (comando == "texto" && !resto.empty() && textoSecreto(nome))
            passo = passo.substr(0, passo.size() - resto.size()) + "***";
        // An answer given ahead for an input box, which may be a password's:
        // the box's own line says it where it is not.
        if (comando == "entrada" && passo.size() > comando.size()) passo = "entrada ***";
        if (comando == "janela") {
            if (!esperandoDesde_) esperandoDesde_ = agora();
            if (formulario(nome)) {
                atual_ = nome;
                esperandoDesde_.reset();
                concluir(passo);
            } else if (agora() - *esperandoDesde_ > 60000) {
                esperandoDesde_.reset();
                falhar(passo, "a janela não apareceu");
            }
            return;
        }
        if (comando == "espera") {
            if (!esperandoDesde_) esperandoDesde_ = agora();
            if (agora() - *esperandoDesde_ >= std::atoi(nome.c_str())) {
                esperandoDesde_.reset();
                concluir(passo);
            }
            return;
        }
        if (comando == "aguarda") {
            if (!esperandoDesde_) esperandoDesde_ = agora();
            const std::string arquivo = nome.find('/') == 0 ? nome : pastaRoteiro_ + nome;
            if (std::ifstream(arquivo).good()) {
                esperandoDesde_.reset();
                concluir(passo);
            } else if (agora() - *esperandoDesde_ > 180000) {
                esperandoDesde_.reset();
                falhar(passo, "o arquivo não apareceu");
            }
            return;
        }
        if (comando == "fim") {
            concluir(passo);
            Application().Terminate();
            return;
        }
        if (comando == "resposta" || comando == "entrada" || comando == "arquivo" || comando == "cancela") {
            // The text or path whole, its spaces kept.
            const std::string tudo =
                digitado.size() > comando.size() ? digitado.substr(comando.size() + 1) : std::string();
            responder(passo, comando, nome, resto, tudo);
            return;
        }
        TCustomForm* f = formulario(atual_);
        if (!f) return falhar(passo, "a janela " + atual_ + " não está aberta");
        // A window under a modal one takes no click, key or text (the
        // steps must answer the modal one first); its picture may be taken.
        if (TCustomForm* m = modalAberta(); m && m != f && comando != "foto")
            return falhar(passo, "a janela " + m->Name() + " está aberta sobre " + atual_);
        if (comando == "menu") {
            auto* item = dynamic_cast<TMenuItem*>(localizar(*f, nome));
            if (!item) item = itemPorLegenda(*f, nome + (resto.empty() ? "" : " " + resto));
            if (!item) return falhar(passo, "item de menu inexistente");
            return depois(passo, [item] { item->Click(); });
        }
        if (comando == "foto") {
            if (!foto_ || !foto_(*f, nome.find('/') == 0 ? nome : pasta_ + nome))
                return falhar(passo, "a imagem não pôde ser gravada");
            return concluir(passo);
        }
        if (comando == "tecla") {
            TKey tecla = 0;
            TShiftState shift = 0;
            if (!lerTecla(nome, tecla, shift)) return falhar(passo, "tecla desconhecida");
            TWinControl* alvo = f;
            if (!resto.empty()) {
                auto* c = dynamic_cast<TWinControl*>(localizar(*f, resto));
                if (!c) return falhar(passo, "controle inexistente");
                if (!c->CanFocus()) return falhar(passo, "controle não pode receber o foco");
                c->SetFocus();
                alvo = c;
            }
            TWeak<TWinControl> w(alvo);
            return depois(passo, [w, tecla, shift] {
                if (TWinControl* a = w.get()) SendKey(a, tecla, shift);
            });
        }
        auto* c = dynamic_cast<TControl*>(localizar(*f, nome));
        if (!c) return falhar(passo, "controle inexistente");
        if (!c->Enabled()) return falhar(passo, "controle desabilitado");
        TWeak<TControl> w(c);
        if (comando == "clique") {
            return depois(passo, [w] {
                TControl* a = w.get();
                // A mouse click takes the focus first (the control left
                // behind runs its exit: a grid row or a field is posted).
                if (auto* foco = dynamic_cast<TWinControl*>(a); foco && foco->CanFocus()) foco->SetFocus();
                a = w.get();
                if (auto* marca = dynamic_cast<TCheckBox*>(a)) marca->Toggle();
                else if (auto* radio = dynamic_cast<TRadioButton*>(a)) radio->SetChecked(true);
                else if (a) a->Click();
            });
        }
        if (comando == "duplo") {
            const int linha = indice(resto);
            if (!resto.empty() && linha < 0) return falhar(passo, "linha inválida");
            return depois(passo, [w, linha] {
                TControl* a = w.get();
                if (!a) return;
                if (linha >= 0) {
                    if (auto* g = dynamic_cast<TDBGrid*>(a)) g->CellClick(linha, g->SelectedIndex());
                    else if (auto* s = dynamic_cast<TStringGrid*>(a)) return s->CellDblClick(s->Col(), linha + s->FixedRows());
                }
                if (a->OnDblClick) a->OnDblClick(a);
            });
        }
        if (comando == "texto") {
            auto* e = dynamic_cast<TWinControl*>(c);
            if (!e) return falhar(passo, "controle não é de edição");
            if (!e->CanFocus()) return falhar(passo, "controle não pode receber o foco");
            e->SetFocus();
            if (auto* edicao = dynamic_cast<TCustomEdit*>(e)) edicao->SelectAll();
            TypeText(e, resto);
            return concluir(passo);
        }
        if (comando == "marca") {
            auto* m = dynamic_cast<TCheckBox*>(c);
            if (!m) return falhar(passo, "controle não é uma caixa de marcação");
            const std::string v = semAtalho(resto);
            if (v != "SIM" && v != "NÃO" && v != "NAO") return falhar(passo, "diga sim ou não");
            const bool marcar = v == "SIM";
            TWeak<TCheckBox> wm(m);
            return depois(passo, [wm, marcar] {
                TCheckBox* a = wm.get();
                while (a && a->Checked() != marcar) {
                    a->Toggle();
                    if (a->State() != cbGrayed) break;
                }
            });
        }
        if (comando == "opcao") {
            auto* g = dynamic_cast<TRadioGroup*>(c);
            if (!g) return falhar(passo, "controle não é um grupo de opções");
            int i = indice(resto);
            for (int k = 0; i < 0 && k < g->Items().Count(); ++k)
                if (semAtalho(g->Items()[k]) == semAtalho(resto)) i = k;
            if (i < 0 || i >= g->Items().Count()) return falhar(passo, "opção inexistente");
            TWeak<TRadioGroup> wg(g);
            return depois(passo, [wg, i] {
                if (TRadioGroup* a = wg.get()) a->SetItemIndex(i);
            });
        }
        if (comando == "aba") {
            // The tabs' captions and the click on one, of a tab set or a
            // page control (whose hidden pages show no tab).
            auto* t = dynamic_cast<TTabSet*>(c);
            auto* p = dynamic_cast<TPageControl*>(c);
            if (!t && !p) return falhar(passo, "controle não tem abas");
            const int abas = t ? t->Tabs().Count() : p->PageCount();
            int i = indice(resto);
            for (int k = 0; i < 0 && k < abas; ++k)
                if (semAtalho(t ? t->Tabs()[k] : p->Pages(k)->Caption()) == semAtalho(resto)) i = k;
            if (i < 0 || i >= abas || (p && !p->Pages(i)->TabVisible())) return falhar(passo, "aba inexistente");
            TWeak<TWinControl> wc(static_cast<TWinControl*>(c));
            return depois(passo, [wc, i] {
                TWinControl* a = wc.get();
                if (a && a->CanFocus()) a->SetFocus();   // as a click on the tab
                if (!(a = wc.get())) return;
                if (auto* ts = dynamic_cast<TTabSet*>(a)) ts->UserSelect(i);
                else if (auto* pc = dynamic_cast<TPageControl*>(a)) pc->UserSelect(pc->Pages(i));
            });
        }
        if (comando == "linha" || comando == "item") {
            int i = comando == "linha" ? indice(resto) : -1;
            int linhas = -1;
            const rtl::TStringList* itens = nullptr;
            if (auto* l = dynamic_cast<TListBox*>(c)) itens = &l->Items();
            else if (auto* cb = dynamic_cast<TComboBox*>(c)) itens = &cb->Items();
            else if (auto* lv = dynamic_cast<TListView*>(c)) linhas = lv->ItemCount();
            else if (auto* g = dynamic_cast<TDBGrid*>(c)) linhas = g->RowCount();
            else if (auto* s = dynamic_cast<TStringGrid*>(c)) linhas = s->RowCount() - s->FixedRows();
            else return falhar(passo, "controle não tem linhas");
            if (itens) {
                linhas = itens->Count();
                for (int k = 0; comando == "item" && i < 0 && k < linhas; ++k)
                    if ((*itens)[k] == resto) i = k;
            } else if (comando == "item") {
                return falhar(passo, "controle não tem itens");
            }
            if (i < 0 || i >= linhas) return falhar(passo, "linha inexistente");
            return depois(passo, [w, i] {
                TControl* a = w.get();
                if (auto* l = dynamic_cast<TListBox*>(a)) l->UserSelect(i);
                else if (auto* cb = dynamic_cast<TComboBox*>(a)) cb->UserSelect(i);
                else if (auto* lv = dynamic_cast<TListView*>(a)) lv->UserSelect(i);
                else if (auto* g = dynamic_cast<TDBGrid*>(a)) g->CellClick(i, g->SelectedIndex());
                else if (auto* s = dynamic_cast<TStringGrid*>(a)) s->CellClick(s->Col(), i + s->FixedRows());
            });
        }
        falhar(passo, "passo desconhecido");
    }
    void responder(const std::string& passo, const std::string& comando, const std::string& nome,
                   const std::string& resto, const std::string& tudo) {
        if (comando == "resposta") {
            if (nome.empty()) return falhar(passo, "diga o botão");
            respostas_.push_back({TDialogKind::Message, nome, resto});
        } else if (comando == "entrada") {
            respostas_.push_back({TDialogKind::Input, tudo, {}});
        } else if (comando == "arquivo") {
            if (nome.empty()) return falhar(passo, "diga o caminho");
            respostas_.push_back({TDialogKind::OpenFile, tudo, {}});
        } else if (nome == "entrada" || nome == "arquivo") {
            respostas_.push_back({nome == "entrada" ? TDialogKind::Input : TDialogKind::OpenFile, {}, {}, true});
        } else {
            return falhar(passo, "diga entrada ou arquivo");
        }
        concluir(passo);
    }
    void concluir(const std::string& passo) {
        registrar("ok " + passo);
        ++proximo_;
    }

    std::shared_ptr<IInteraction> interacao_;
    std::function<bool(TCustomForm&, const std::string&)> foto_;
    std::string log_, senhas_, pasta_, pastaRoteiro_, atual_;
    std::vector<std::string> passos_;
    size_t proximo_ = 0;
    std::optional<int64_t> esperandoDesde_;
    std::deque<TResposta> respostas_;
    std::vector<TWeak<TCustomForm>> modais_;
    std::string ultima_;   // the last message answered by default, and how often in a row
    int repetidas_ = 0;
    TTimer* timer_ = nullptr;
    TWeak<TTimer> vivo_;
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
