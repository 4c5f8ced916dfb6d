#pragma once
// What the walks of the programs' windows type into every control that edits
// a number, found from the controls themselves: an amount edit
// (ui::TEditMoeda), an edit of another number (ui::TEditNumero: a
// percentage, a rate, a quantity, a count), a data-aware edit or a grid
// column of a field with decimals (currency, exact or floating). Each number
// of the table is typed key by key, as a user types it, and the field is
// left; it must read as typed numbers read: a "," or "." typed is the
// decimal separator ("0.500" is 0,5, "1.250" is 1,25, "2.50" and "2,50" are
// 2,50), a second one after thousands keeps them ("1.500,00" is 1.500,00;
// "R$ 1.500,00" in a money field, "2,5%" in a percentage), and "-10" only
// where the control takes a negative; or be refused with the field named as
// the window labels it ("'1e3' não é um valor válido para o campo 'Valor'"),
// the same in every window. An editable plain edit that shows an amount when its
// window opens is a money control the program reads as plain text: a fault
// too, and so is one labelled as an amount ("Valor", "... R$"); so is one
// that shows another number with decimals or a percentage, or is labelled as
// one (a percentage, a rate, a margin, a quantity, a weight). The outcomes
// are listed in "valores.txt" beside the walk's pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "apps/RoteiroJanelas.h"
#include "platform/db/DB.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedNumber.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::teste {

// Every visible control below `pai`, each visible page of a page control
// shown in its turn (and the active one given back after): `controle` is
// called on each control that is no page control, and its children are
// walked when it answers true.
inline void PercorrerPaginas(ui::TWinControl& pai, const std::function<bool(ui::TWinControl&)>& controle) {
    for (int i = 0; i < pai.ControlCount(); ++i) {
        auto* w = dynamic_cast<ui::TWinControl*>(pai.Controls(i));
        if (!w || !w->Visible()) continue;
        if (auto* pc = dynamic_cast<ui::TPageControl*>(w)) {
            ui::TTabSheet* ativa = pc->ActivePage();
            for (int p = 0; p < pc->PageCount(); ++p) {
                ui::TTabSheet* folha = pc->Pages(p);
                if (!folha->TabVisible()) continue;
                pc->SetActivePage(folha);
                ui::Application().ProcessMessages();
                PercorrerPaginas(*folha, controle);
            }
            if (ativa && ativa->TabVisible()) pc->SetActivePage(ativa);
            continue;
        }
        if (controle(*w)) PercorrerPaginas(*w, controle);
    }
}

// Leaves the focused control of the window as a click elsewhere does; the
// error it raises.
inline std::string SairDoControle(ui::TCustomForm& form) {
    try {
        form.SetActiveControl(nullptr);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

// The focus given to a control as a user's click gives it; false where it
// cannot take it.
inline bool FocarControle(ui::TCustomForm& form, ui::TWinControl& c) {
    if (!c.Showing() || !c.EffectivelyEnabled() || !c.CanFocus()) return false;
    try {
        c.SetFocus();
    } catch (const std::exception&) {
        return false;
    }
    ui::Application().ProcessMessages();
    return form.ActiveControl() == &c;
}

// A data-aware edit left as a click elsewhere leaves it; the error it
// raises. Where the window moved the focus meanwhile (a row begun), the
// text is written as a post would write it.
inline std::string DeixarEdicao(ui::TCustomForm& form, ui::TDBEdit& d) {
    std::string erro = SairDoControle(form);
    if (erro.empty() && d.DataLink().IsModified()) {
        try {
            d.UpdateRecord();
        } catch (const std::exception& e) {
            erro = e.what();
        }
    }
    return erro;
}

// A grid column's title as shown: its caption, or its field's label.
inline std::string TituloDaColuna(const ui::TColumn& c) {
    if (!c.Title.Caption.empty()) return c.Title.Caption;
    return c.Field() ? c.Field()->DisplayLabel() : c.FieldName();
}

// The row a typing into a grid began, given up at the scope's end as Esc
// does.
struct TDesistirDaLinha {
    db::TDataSet* ds;
    explicit TDesistirDaLinha(db::TDataSet* d) : ds(d) {}
    TDesistirDaLinha(const TDesistirDaLinha&) = delete;
    TDesistirDaLinha& operator=(const TDesistirDaLinha&) = delete;
    ~TDesistirDaLinha() {
        if (ds && ds->Active() && db::InEditModes(ds->State())) {
            try {
                ds->Cancel();
            } catch (const std::exception&) {
            }
        }
    }
};

// Each column of a grid that a user may type into (the grid editing and
// focused in its window, the column shown, writable and of a field the walk
// takes, and the cell then editable), selected in turn: `coluna` types into
// it. The row the typing began is given up at the end, as Esc does. False
// when the grid takes no typing.
inline bool PercorrerColunasEditaveis(ui::TCustomForm& form, ui::TDBGrid& g,
                                      const std::function<bool(const db::TField*)>& aceita,
                                      const std::function<void(ui::TColumn&, db::TField&)>& coluna) {
    if (g.ReadOnly() || !(g.Options() & ui::dgEditing) || !FocarControle(form, g)) return false;
    TDesistirDaLinha desistir(g.DataSource() ? g.DataSource()->DataSet() : nullptr);
    for (int k = 0; k < g.Columns().Count(); ++k) {
        ui::TColumn* col = g.Columns()[k];
        db::TField* f = col->Field();
        if (!col->Visible() || col->ReadOnly || !aceita(f)) continue;
        g.SetSelectedIndex(k);
        if (g.SelectedIndex() != k || !g.CanEditCell()) continue;
        coluna(*col, *f);
    }
    return true;
}

// While a walk types into a window: what the window says meanwhile goes to
// the walk's own list (not to the menu walk's), and a window opened by the
// typing is only pictured.
struct TDigitandoNaJanela {
    TRoteiroJanelas& roteiro;
    std::vector<std::string>& linhas;
    bool& digitando;
    size_t mensagens;
    TDigitandoNaJanela(TRoteiroJanelas& r, std::vector<std::string>& l, bool& d)
        : roteiro(r), linhas(l), digitando(d), mensagens(r.Mensagens.size()) {
        digitando = true;
    }
    TDigitandoNaJanela(const TDigitandoNaJanela&) = delete;
    TDigitandoNaJanela& operator=(const TDigitandoNaJanela&) = delete;
    ~TDigitandoNaJanela() {
        for (size_t i = mensagens; i < roteiro.Mensagens.size(); ++i) linhas.push_back("  " + roteiro.Mensagens[i]);
        roteiro.Mensagens.resize(mensagens);
        digitando = false;
    }
};

class TDigitacaoValores {
public:
    // A number typed and what the screens read of it: in a money field
    // (currency, exact decimals, an amount edit), in a field of another
    // number with decimals (a rate, a quantity) and in a percentage edit
    // (shown with its "%"); NAN is refused. A count refuses a fraction.
    struct TValor {
        const char* Digitado;
        double Moeda, Decimal, Percentual;
    };
    static const std::vector<TValor>& Valores() {
        static const std::vector<TValor> v = {
            {"0.500", 0.5, 0.5, 0.5},         {"1.250", 1.25, 1.25, 1.25},     {"2.50", 2.5, 2.5, 2.5},
            {"2,5", 2.5, 2.5, 2.5},           {"1.500,00", 1500, 1500, 1500},  {"10.50", 10.5, 10.5, 10.5},
            {"1,500.00", NAN, NAN, NAN},      {"1e3", NAN, NAN, NAN},          {"R$ 1.500,00", 1500, NAN, NAN},
            {"1.500", 1.5, 1.5, 1.5},         {"2,5%", NAN, NAN, 2.5},         {"-10", -10, -10, -10}};
        return v;
    }

    explicit TDigitacaoValores(TRoteiroJanelas& roteiro) : roteiro_(roteiro) {}

    int Controles = 0;   // money controls typed into
    int Numeros = 0;     // edits of other numbers typed into
    // Those typed into, by window, control and field ("FormVendas.GrdDetalhe.QUANT").
    std::set<std::string> Digitados;

    // Every money control of the window, on every page of its page controls.
    void Janela(ui::TCustomForm& form) {
        if (digitando_) return;   // a window opened while typing is only pictured
        TDigitandoNaJanela digitando(roteiro_, linhas_, digitando_);
        form_ = &form;
        legendas_.clear();
        legendas(form);
        numerosEmTexto(form);
        percorrer(form);
    }

    void Escrever(const std::string& arquivo) const {
        std::ofstream f(arquivo);
        for (const std::string& l : linhas_) f << l << "\n";
        f << Controles << " controles de valor\n";
        f << Numeros << " edições de outros números\n";
    }

private:
    enum class TLeitura { Moeda, Decimal, Percentual, Inteiro };

    static std::string normal(std::string_view t) {
        std::string r;
        for (size_t i = 0; i < t.size(); ++i)
            if (t[i] != '&') r += t[i];
        r = rtl::Trim(r);
        while (!r.empty() && (r.back() == ':' || r.back() == ' ')) r.pop_back();
        return rtl::AnsiLowerCase(r);
    }

    // The captions the window shows (its labels, boxes, grid titles): a
    // refusal names a field by one of them.
    void legendas(ui::TWinControl& pai) {
        for (int i = 0; i < pai.ControlCount(); ++i) {
            ui::TControl* c = pai.Controls(i);
            auto* folha = dynamic_cast<ui::TTabSheet*>(c);
            if (folha ? !folha->TabVisible() : !c->Visible()) continue;
            if (dynamic_cast<ui::TLabel*>(c) || dynamic_cast<ui::TGroupBox*>(c) || dynamic_cast<ui::TTabSheet*>(c) ||
                dynamic_cast<ui::TButtonControl*>(c) || dynamic_cast<ui::TRadioGroup*>(c) || dynamic_cast<ui::TPanel*>(c))
                legendas_.insert(normal(c->Caption()));
            if (auto* g = dynamic_cast<ui::TDBGrid*>(c))
                for (int k = 0; k < g->Columns().Count(); ++k) legendas_.insert(normal(titulo(*g->Columns()[k])));
            if (auto* w = dynamic_cast<ui::TWinControl*>(c)) legendas(*w);
        }
    }

    static std::string titulo(const ui::TColumn& c) { return TituloDaColuna(c); }

    bool nomeado(const std::string& campo) const {
        const std::string c = normal(campo);
        if (c.empty()) return false;
        for (const std::string& l : legendas_)
            if (l.find(c) != std::string::npos) return true;
        return false;
    }

    void percorrer(ui::TWinControl& pai) {
        PercorrerPaginas(pai, [this](ui::TWinControl& w) {
            // What the window raises on the way (a rule refusing the typing
            // itself, a set that cannot edit now) ends this control.
            try {
                controle(w);
            } catch (const std::exception& e) {
                linhas_.push_back("  " + nome(w) + ": " + e.what());
                sair();
            }
            return true;
        });
    }

    static bool decimal(const db::TField* f, TLeitura& l) {
        if (!f || f->ReadOnly || f->Calculated()) return false;
        // Shown as a percentage: its format shows "%".
        const bool percentual =
            f->DisplayFormat.find('%') != std::string::npos || f->EditFormat.find('%') != std::string::npos;
        if (percentual && ui::IsDecimalField(f)) {
            l = TLeitura::Percentual;
            return true;
        }
        switch (f->DataType()) {
            case db::TFieldType::ftCurrency:
            case db::TFieldType::ftBCD: l = TLeitura::Moeda; return true;
            case db::TFieldType::ftFloat: l = TLeitura::Decimal; return true;
            default: return false;
        }
    }

    // The refusal of a text that is no number, the field named.
    static std::string recusa(const std::string& texto, const std::string& campo) {
        return "'" + texto + "' não é um valor válido para o campo '" + campo + "'";
    }

    // What the screens read of the text: the number, or false when refused
    // (a negative where the control takes none).
    static bool esperado(TLeitura l, const std::string& texto, bool negativo, double& v) {
        for (const TValor& x : Valores())
            if (texto == x.Digitado) {
                v = l == TLeitura::Moeda ? x.Moeda : l == TLeitura::Percentual ? x.Percentual : x.Decimal;
                if (l == TLeitura::Inteiro && v != std::trunc(v)) return false;
                if (v < 0 && !negativo) return false;
                return !std::isnan(v);
            }
        ADD_FAILURE() << "'" << texto << "' is not in the table";
        return false;
    }

    // The value a field was given by what was typed, as the field's own
    // check first sees it (before the window's rules act on it).
    struct TLeituraCampo {
        db::TField& f;
        db::TFieldNotifyEvent antes;
        bool lido = false;
        double valor = 0;
        explicit TLeituraCampo(db::TField& c) : f(c), antes(c.OnValidate) {
            f.OnValidate = [this](db::TField& x) {
                if (!lido) {
                    lido = true;
                    valor = x.IsNull() ? 0 : x.AsFloat();
                }
                if (antes) antes(x);
            };
        }
        ~TLeituraCampo() { f.OnValidate = antes; }
        TLeituraCampo(const TLeituraCampo&) = delete;
        TLeituraCampo& operator=(const TLeituraCampo&) = delete;
        // Read: the value given, or (a value equal to the one held) the field's.
        bool Leu(const std::string& erro, double& v) const {
            if (lido) v = valor;
            else if (erro.empty()) v = f.IsNull() ? 0 : f.AsFloat();
            return lido || erro.empty();
        }
    };

    std::string nome(const ui::TControl& c) const { return form_->Name() + "." + c.Name(); }

    void falha(const std::string& onde, const std::string& texto, const std::string& o) {
        ADD_FAILURE() << onde << " (" << roteiro_.Origem << "): '" << texto << "' " << o;
        linhas_.push_back("  FALHA '" + texto + "' " + o);
    }

    // The outcome of one amount: read (v) or refused (erro).
    void conferir(const std::string& onde, TLeitura l, const std::string& campo, const std::string& texto, bool leu,
                  double v, const std::string& erro, bool negativo) {
        double e = 0;
        const bool aceita = esperado(l, texto, negativo, e);
        // The refusal quotes the text as the user typed it (not as each ","
        // or "." typed shows, its decimal separator).
        const std::string recusado = recusa(texto, campo);
        std::string linha = "  '" + texto + "' ";
        if (aceita && leu && std::fabs(v - e) < 1e-6) {
            linhas_.push_back(linha + "lido " + rtl::FormatFloat(",0.00##", v) +
                              (erro.empty() ? "" : "; regra da janela: " + erro));
        } else if (aceita && leu) {
            falha(onde, texto, "lido " + rtl::FormatFloat(",0.00##", v) + ", e não " + rtl::FormatFloat(",0.00##", e));
        } else if (aceita) {
            // A rule of the window about the amount read (a limit, a sign).
            if (erro == recusado) falha(onde, texto, "recusado, e não lido: " + erro);
            else linhas_.push_back(linha + "regra da janela: " + erro);
        } else if (leu) {
            falha(onde, texto, "lido " + rtl::FormatFloat(",0.00##", v) + ", e não recusado");
        } else if (erro != recusado) {
            falha(onde, texto, "recusado sem nomear o campo: " + erro);
        } else if (!nomeado(campo)) {
            falha(onde, texto, "recusado com um nome que a janela não mostra: '" + campo + "'");
        } else {
            linhas_.push_back(linha + "recusado: " + erro);
        }
    }

    // Leaves the control as a click elsewhere does; the error it raises.
    std::string sair() { return SairDoControle(*form_); }

    bool focar(ui::TWinControl& c) { return FocarControle(*form_, c); }

    void controle(ui::TWinControl& w) {
        if (auto* m = dynamic_cast<ui::TEditMoeda*>(&w)) return moeda(*m);
        if (auto* n = dynamic_cast<ui::TEditNumero*>(&w)) return numero(*n);
        if (auto* g = dynamic_cast<ui::TDBGrid*>(&w)) return grade(*g);
        if (auto* d = dynamic_cast<ui::TDBEdit*>(&w)) return dados(*d);
        // A plain edit (not a list, a spin, a memo or a data-aware edit).
        auto* e = dynamic_cast<ui::TEdit*>(&w);
        if (!e || e->ReadOnly() || !e->Showing() || !e->EffectivelyEnabled() || numeroEmTexto(*e)) return;
        static const std::regex quantia(R"(^(R\$ ?)?-?\d{1,3}(\.\d{3})*,\d{2}$)");
        const std::string rotulo = rotuloDe(*e);
        if (std::regex_match(e->Text(), quantia)) {
            linhas_.push_back(nome(w) + ": edição de texto mostrando '" + e->Text() + "'");
            ADD_FAILURE() << nome(w) << " (" << roteiro_.Origem << ") shows the amount '" << e->Text()
                          << "' in a plain edit: no money control reads it";
        } else if (rotulo.find("r$") != std::string::npos || rotulo.rfind("valor", 0) == 0) {
            linhas_.push_back(nome(w) + ": edição de texto sob o rótulo '" + rotulo + "'");
            ADD_FAILURE() << nome(w) << " (" << roteiro_.Origem << ") is labelled '" << rotulo
                          << "' but is a plain edit: no money control reads it";
        }
    }

    // The caption of the label that names a control: the nearest label of
    // its parent ending just left of it on its row, or standing just above it.
    static std::string rotuloDe(const ui::TControl& c, bool marcas = false) {
        const ui::TControl* l = rotuloAoLado(c, marcas);
        return l ? normal(l->Caption()) : std::string();
    }
    // With marcas, a check box that enables it names it too.
    static const ui::TControl* rotuloAoLado(const ui::TControl& c, bool marcas = false) {
        const ui::TWinControl* pai = c.Parent();
        if (!pai) return nullptr;
        const ui::TControl* melhor = nullptr;
        int distancia = 1 << 30;
        for (int i = 0; i < pai->ControlCount(); ++i) {
            const ui::TControl* l = pai->Controls(i);
            if (!dynamic_cast<const ui::TLabel*>(l) && !(marcas && dynamic_cast<const ui::TCheckBox*>(l))) continue;
            if (!l->Visible() || l->Caption().empty()) continue;
            int d = 0;
            const int meio = l->Top() + l->Height() / 2;
            if (meio >= c.Top() && meio <= c.Top() + c.Height() && l->Left() < c.Left() &&
                l->Left() + l->Width() <= c.Left() + 4)
                d = std::max(0, c.Left() - (l->Left() + l->Width()));   // on its left
            else if (l->Top() + l->Height() <= c.Top() + 2 && c.Top() - l->Top() <= 24 &&
                     std::abs(l->Left() - c.Left()) <= 8)
                d = c.Top() - l->Top();   // above it, at its left edge
            else
                continue;
            if (d < distancia) {
                distancia = d;
                melhor = l;
            }
        }
        return melhor && distancia <= 40 ? melhor : nullptr;
    }

    // A plain edit that holds a number that is not an amount: it shows one
    // with decimals or a percentage, or its label, the box it sits in or its
    // own name says it is a percentage, a rate, a margin, a quantity, a
    // weight. The name given to it, or empty.
    static bool numeroEmTexto(const ui::TEdit& e, std::string* rotuloVisto = nullptr) {
        // A data-aware edit reads through its field (the check of data edits).
        if (e.ReadOnly() || dynamic_cast<const ui::TEditMoeda*>(&e) || dynamic_cast<const ui::TEditNumero*>(&e) ||
            dynamic_cast<const ui::TDBEdit*>(&e))
            return false;
        static const std::regex quantia(R"(^(R\$ ?)?-?\d{1,3}(\.\d{3})*,\d{2}$)");
        // Another number: with decimals, or a percentage.
        static const std::regex numero(R"(^-?(\d{1,3}(\.\d{3})+|\d+)(,\d+%?|%)$)");
        // What names a percentage, a rate, a quantity or a weight.
        static const std::regex palavra(
            R"((%|percent|\bperc\b|\btaxa|margem|\bml[cvl]\b|juros|multa|aliquota|alíquota|quantidade|\bqtde?\b|)"
            R"(\bquant\b|\bpeso|comiss|\bfator|indice|índice|\bteor|acrescimo|acréscimo|desconto|gorjeta))");
        // And in a control's own name ("edPercentual", "edQtdUltimas").
        static const std::regex nomeNumero(
            R"(^ed(perc|margem|taxa|juros|multa|aliq|quant|qtd|peso|comis|gorjeta|ml[cvl]|car[eê]ncia))");
        // A label that only joins the ends of a range ("a", "até") names it
        // by the one before it, or the box it sits in.
        static const std::set<std::string> ligacao = {"a", "à", "até", "e", "de", "entre", "inicial", "final"};
        if (std::regex_match(e.Text(), quantia)) return false;   // an amount: the money check's
        const ui::TControl* aoLado = rotuloAoLado(e, true);
        std::string rotulo = aoLado ? normal(aoLado->Caption()) : std::string();
        if (aoLado && ligacao.count(rotulo))
            if (const ui::TControl* antes = editAEsquerda(*aoLado)) rotulo += " " + rotuloDe(*antes, true);
        if (rotulo.empty() || ligacao.count(rotulo)) rotulo += " " + grupoDe(e);
        if (rotuloVisto) *rotuloVisto = rtl::Trim(rotulo);
        return std::regex_match(e.Text(), numero) || std::regex_search(rotulo, palavra) ||
               std::regex_search(rtl::AnsiLowerCase(e.Name()), nomeNumero);
    }

    // The edit just left of a control on its row (the start of a range).
    static const ui::TControl* editAEsquerda(const ui::TControl& c) {
        const ui::TWinControl* pai = c.Parent();
        const ui::TControl* melhor = nullptr;
        for (int i = 0; pai && i < pai->ControlCount(); ++i) {
            const ui::TControl* e = pai->Controls(i);
            const int meio = e->Top() + e->Height() / 2;
            if (!dynamic_cast<const ui::TCustomEdit*>(e) || meio < c.Top() || meio > c.Top() + c.Height() + 8 ||
                e->Left() + e->Width() > c.Left() + 4 || c.Left() - (e->Left() + e->Width()) > 40)
                continue;
            if (!melhor || e->Left() > melhor->Left()) melhor = e;
        }
        return melhor;
    }

    // Every plain edit of a number, shown now or not (a panel an option
    // shows, a page): none may read its number as plain text.
    void numerosEmTexto(ui::TWinControl& pai) {
        for (int i = 0; i < pai.ControlCount(); ++i) {
            auto* w = dynamic_cast<ui::TWinControl*>(pai.Controls(i));
            if (!w) continue;
            std::string rotulo;
            if (auto* e = dynamic_cast<ui::TEdit*>(w); e && numeroEmTexto(*e, &rotulo)) {
                linhas_.push_back(nome(*e) + ": edição de texto mostrando '" + e->Text() + "' sob o rótulo '" +
                                  rotulo + "'");
                ADD_FAILURE() << nome(*e) << " (" << roteiro_.Origem << ") shows '" << e->Text() << "' under '"
                              << rotulo << "' in a plain edit: no number control reads it";
            }
            numerosEmTexto(*w);
        }
    }

    // The caption of the box or radio group the control sits in.
    static std::string grupoDe(const ui::TControl& c) {
        const ui::TWinControl* pai = c.Parent();
        if (dynamic_cast<const ui::TGroupBox*>(pai) || dynamic_cast<const ui::TRadioGroup*>(pai))
            return normal(pai->Caption());
        return {};
    }

    void numero(ui::TEditNumero& n) {
        if (n.ReadOnly() || !focar(n)) return;
        ++Numeros;
        Digitados.insert(nome(n));
        const TLeitura l = n.Inteiro ? TLeitura::Inteiro : n.Sufixo == "%" ? TLeitura::Percentual : TLeitura::Decimal;
        const std::string onde = nome(n) + " [" + n.Campo + "]";
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        for (const TValor& x : Valores()) {
            const std::string t = x.Digitado;
            if (!focar(n)) break;
            n.SelectAll();
            ui::TypeText(&n, t);
            if (n.Text() != rtl::TypedKeyByKey(t)) {
                falha(onde, t, "digitado ficou '" + n.Text() + "'");
                n.SetText("");
                continue;
            }
            bool leu = false;
            double v = 0;
            std::string erro;
            try {
                v = n.Valor();
                leu = true;
            } catch (const rtl::EConvertError& e) {
                erro = e.what();
            }
            conferir(onde, l, n.Campo, t, leu, v, erro, n.AceitaNegativo);
            const std::string saida = sair();
            if (!leu && saida != erro) falha(onde, t, "ao sair: '" + saida + "', e não '" + erro + "'");
            if (!leu && form_->ActiveControl() != &n) falha(onde, t, "ao sair, o campo perdeu o foco");
            if (leu && !saida.empty()) linhas_.push_back("    ao sair: " + saida);
            if (leu && saida.empty()) {
                // Shown as read: what is shown reads the same.
                double mostrado = 0;
                try {
                    mostrado = n.Valor();
                } catch (const rtl::EConvertError& e) {
                    falha(onde, t, std::string("mostrado '") + n.Text() + "' não se lê: " + e.what());
                }
                if (std::fabs(mostrado - v) > 1e-9)
                    falha(onde, t, "mostrado '" + n.Text() + "', lido " + rtl::FormatFloat(",0.00##", mostrado));
            }
            if (!leu) n.SetText("");   // as the user clears it
        }
        sair();
    }

    void moeda(ui::TEditMoeda& m) {
        if (m.ReadOnly() || !focar(m)) return;
        ++Controles;
        Digitados.insert(nome(m));
        const std::string onde = nome(m) + " [" + m.Campo + "]";
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        for (const TValor& x : Valores()) {
            const std::string t = x.Digitado;
            if (!focar(m)) break;
            m.SelectAll();
            ui::TypeText(&m, t);
            bool leu = false;
            double v = 0;
            std::string erro;
            try {
                v = m.Valor().ToDouble();
                leu = true;
            } catch (const rtl::EConvertError& e) {
                erro = e.what();
            }
            conferir(onde, TLeitura::Moeda, m.Campo, t, leu, v, erro, m.AceitaNegativo);
            const std::string saida = sair();
            if (!leu && saida != erro) falha(onde, t, "ao sair: '" + saida + "', e não '" + erro + "'");
            if (!leu && form_->ActiveControl() != &m) falha(onde, t, "ao sair, o campo perdeu o foco");
            if (leu && !saida.empty()) linhas_.push_back("    ao sair: " + saida);
            if (!leu) m.SetText("");   // as the user clears it
        }
        sair();
    }

    void dados(ui::TDBEdit& d) {
        TLeitura l;
        db::TField* f = d.Field();
        if (!decimal(f, l) || d.ReadOnly() || !focar(d)) return;
        const std::string campo = d.Campo.empty() ? f->DisplayLabel() : d.Campo;
        const std::string onde = nome(d) + " [" + campo + "]";
        bool contado = false;
        for (const TValor& x : Valores()) {
            const std::string t = x.Digitado;
            if (!focar(d)) break;
            const std::string antes = d.Text();
            d.SelectAll();
            ui::TypeText(&d, t);
            // Not editable now (the set neither editing nor able to).
            const std::string digitado = rtl::TypedKeyByKey(t);
            if (d.Text() == antes && antes != digitado) break;
            if (!contado) {
                contado = true;
                ++Controles;
                Digitados.insert(nome(d));
                linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
            }
            if (d.Text() != digitado) {
                falha(onde, t, "digitado ficou '" + d.Text() + "'");
                d.DataLink().Reset();
                sair();
                continue;
            }
            std::string erro;
            double v = 0;
            bool leu = false;
            {
                TLeituraCampo leitura(*f);
                erro = DeixarEdicao(*form_, d);
                leu = leitura.Leu(erro, v);
            }
            conferir(onde, l, campo, t, leu, v, erro, d.AceitaNegativo);
            if (!erro.empty()) {
                d.DataLink().Reset();
                sair();
            }
        }
        sair();
    }

    void grade(ui::TDBGrid& g) {
        const auto aceita = [](const db::TField* f) {
            TLeitura l;
            return decimal(f, l);
        };
        if (!PercorrerColunasEditaveis(*form_, g, aceita, [&](ui::TColumn& col, db::TField& campo) { coluna(g, col, campo); }))
            return;
        sair();
    }

    // One column of the grid: each value typed into its cell.
    void coluna(ui::TDBGrid& g, ui::TColumn& col, db::TField& campoDaColuna) {
        db::TField* f = &campoDaColuna;
        TLeitura l;
        decimal(f, l);
        ++Controles;
        Digitados.insert(nome(g) + "." + f->FieldName());
        const std::string campo = titulo(col);
        const std::string onde = nome(g) + "." + f->FieldName() + " [" + campo + "]";
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        for (const TValor& x : Valores()) {
            const std::string t = x.Digitado;
            ui::TypeText(&g, t);
            if (g.EditorText() != rtl::TypedKeyByKey(t)) {
                falha(onde, t, "digitado ficou '" + g.EditorText() + "'");
                ui::SendKey(&g, ui::VK_ESCAPE);
                continue;
            }
            std::string erro;
            double v = 0;
            bool leu = false;
            {
                TLeituraCampo leitura(*f);
                try {
                    g.UpdateCell();
                } catch (const std::exception& e) {
                    erro = e.what();
                }
                leu = leitura.Leu(erro, v);
            }
            conferir(onde, l, campo, t, leu, v, erro, col.AceitaNegativo);
            if (!erro.empty()) ui::SendKeyDown(&g, ui::VK_ESCAPE);   // drops the typing
        }
    }

    TRoteiroJanelas& roteiro_;
    ui::TCustomForm* form_ = nullptr;
    bool digitando_ = false;
    std::set<std::string> legendas_;
    std::vector<std::string> linhas_;
};

}  // namespace quarv::teste
