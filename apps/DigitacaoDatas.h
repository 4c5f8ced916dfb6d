#pragma once
// What the walks of the programs' windows type and paste into every control
// that edits a date, found from the controls themselves: the shared date box
// (TEdicaoData), a data-aware edit or a grid column of a date field. Each
// form of the table is typed key by key and pasted, as a user puts it in,
// and the control is left: a form the rule of typed dates takes reads as the
// day it names, one it refuses is refused (a field naming itself as the
// window labels it), never taken as 0, as 2001 or as today. A control books
// money when it says so (a box of money) or when its column is one the
// schema guards as a date of money; a window being edited is then saved as
// the user saves it, and each of its buttons whose dialog takes a date of
// money ("Parcelar", which books instalments, "Zerar estoque", the cash
// day's closing) is pressed with each form typed and pasted into that date.
// After the walk nothing of the database may be dated before 1900 or in
// 2001 (ConferirDatasGravadas). A purchase on term is then made and saved
// as a clerk does, each form typed and pasted into its instalments' due
// dates (Compra), and what the database holds of them checked. The
// outcomes are listed in "datas.txt".
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "apps/DigitacaoValores.h"
#include "apps/RoteiroJanelas.h"
#include "business/finance/ParcelarDialog.h"
#include "business/purchases/DadosCompras.h"
#include "business/purchases/UnitCompras.h"
#include "common/MenuPrincipal.h"
#include "framework/EdicaoData.h"
#include "framework/UnitMCadastro.h"
#include "framework/UnitMDialogo.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/testing/Digitar.h"

namespace quarv::teste {

class TDigitacaoDatas {
public:
    // A form typed and the day it names (0: refused).
    struct TForma {
        std::string Texto;
        rtl::TDateTime Dia;
    };
    // The forms of the issue, the two-digit year by the century rule for
    // the year of the run. A refused one comes last, so that what a save
    // stores after it is the day typed before.
    static std::vector<TForma> Formas() {
        const int ano27 = rtl::CenturyYear(27, rtl::Date());
        return {{"01102027", rtl::EncodeDate(2027, 10, 1)}, {"31/02/2027", 0},
                {"011027", rtl::EncodeDate(ano27, 10, 1)},  {"0/0/0", 0},
                {"2/10/27", rtl::EncodeDate(ano27, 10, 2)}, {"1/1/1", 0}};
    }

    // The database whose catalogue tells the dates of money.
    TDigitacaoDatas(TRoteiroJanelas& roteiro, std::function<db::TIBDatabase*()> banco)
        : roteiro_(roteiro), banco_(std::move(banco)) {}

    int Controles = 0;   // date controls typed into
    // Those of money typed into, by window, control and field
    // ("FormCompras.edDataVencto", "dlgParcelar.edData1VEncimento").
    std::set<std::string> DeDinheiro;
    std::set<std::string> Gravadas;   // windows saved after the typing
    // The date columns found holding the last day the typing took (saved by the walk).
    std::set<std::string> NoUltimoDia;

    static rtl::TDateTime ultimo() {
        rtl::TDateTime d = 0;
        for (const TForma& x : Formas())
            if (x.Dia > 0) d = x.Dia;
        return d;
    }

    // Every date control of the window, on every page of its page controls;
    // a window of money being edited is saved after it.
    void Janela(ui::TCustomForm& form) {
        if (digitando_) return;
        TDigitandoNaJanela digitando(roteiro_, linhas_, digitando_);
        form_ = &form;
        colunas();
        const int antes = static_cast<int>(DeDinheiro.size());
        dialogos(form);
        form_ = &form;
        PercorrerPaginas(form, [this](ui::TWinControl& w) {
            try {
                controle(w);
            } catch (const std::exception& e) {
                linhas_.push_back("  " + nome(w) + ": " + e.what());
                sair();
            }
            return true;
        });
        if (static_cast<int>(DeDinheiro.size()) > antes) gravar(form);
        // The buttons a record in edit keeps disabled ("Zerar estoque"), now it is saved.
        dialogos(form);
    }

    // A modal window the walk opened itself (a dialog of a button of
    // kBotoesDeData): taken here, true; the others are the walk's.
    bool Modal(ui::TCustomForm& form) { return dialogo_ && dialogo_(form); }

    // A question met while the walk's own dialog is confirmed: its answer
    // (the instalments replaced, yes; a closing or a stock zeroed, no),
    // none for the others, which are the walk's.
    std::optional<ui::TModalResult> Pergunta(const std::string& texto) {
        if (responder_) perguntas_.push_back(texto);
        return responder_;
    }
    // While the walk's own dialog is confirmed (what it asks next, an access
    // code among it, is the user's to answer).
    bool Confirmando() const { return responder_.has_value(); }

    // Nothing the walk stored is dated before 1900 or in 2001: every date
    // column of every table of the database, from its catalogue.
    std::vector<std::string> ConferirDatasGravadas() {
        std::vector<std::string> falhas;
        db::TIBDatabase* bd = banco_();
        if (!bd) return {"no database"};
        const std::string datas = db::test::FirstValue(
            *bd,
            "select list(trim(rf.RDB$RELATION_NAME) || '.' || trim(rf.RDB$FIELD_NAME), ',') from RDB$RELATION_FIELDS rf "
            "join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
            "join RDB$RELATIONS r on r.RDB$RELATION_NAME = rf.RDB$RELATION_NAME "
            "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 and r.RDB$VIEW_BLR is null and f.RDB$FIELD_TYPE in (12, 35)");
        for (const std::string& c : rtl::SplitString(datas, ",")) {
            const size_t ponto = c.find('.');
            if (ponto == std::string::npos) continue;
            const std::string coluna = c.substr(ponto + 1);
            const std::string n = db::test::FirstValue(*bd, "select count(*) from " + c.substr(0, ponto) + " where " +
                                                                coluna + " < '1900-01-01' or extract(year from " +
                                                                coluna + ") = 2001");
            if (n != "0") falhas.push_back(c + ": " + n + " linha(s) antes de 1900 ou em 2001");
            // The last form the walk's saves took, stored as the rule reads it.
            const std::string dia = db::test::FirstValue(*bd, "select count(*) from " + c.substr(0, ponto) + " where " +
                                                                  coluna + " = '" + rtl::FormatDateTime("yyyy-mm-dd", ultimo()) +
                                                                  "'");
            if (dia != "0") NoUltimoDia.insert(c);
        }
        return falhas;
    }

    // A purchase on term of the shop's supplier and product (the first
    // registered through their windows) saved as a clerk saves it, from the
    // menu's window: its first due date typed and pasted into "Parcelar"
    // (two instalments, thirty days apart), then into each instalment's own
    // "Vencimento", the instalment chosen in its grid; the purchase saved
    // after each form. Its instalments and payables as the database holds
    // them must then fall on the days the forms taken name, unchanged by a
    // form refused, and nothing of the database before 1900 or in 2001. The
    // failures, each named.
    std::vector<std::string> Compra(TMenuPrincipal& menu) {
        std::vector<std::string> falhas;
        db::TIBDatabase* bd = banco_();
        if (!bd) return {"no database"};
        std::string fornecedor, produto;
        try {
            produto = db::test::FirstValue(
                *bd, "select min(CODIGO) from PRODUTOS where FORNECEDOR_CUSTO in (select CODIGO from FORNECEDORES)");
            if (!produto.empty())
                fornecedor = db::test::FirstValue(
                    *bd, "select FORNECEDOR_CUSTO from PRODUTOS where CODIGO = '" + produto + "'");
        } catch (const std::exception& e) {
            return {std::string("the supplier and product: ") + e.what()};
        }
        if (fornecedor.empty()) return {"no supplier with a product registered"};
        roteiro_.Origem = "(compra a prazo)";
        std::set<ui::TCustomForm*> antes;
        for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
        try {
            menu.Executar("EntradasCompras1");
        } catch (const std::exception& e) {
            return {std::string("EntradasCompras1: ") + e.what()};
        }
        ui::Application().ProcessMessages();
        TFormCompras* f = nullptr;
        for (int i = 0; i < ui::Screen().FormCount() && !f; ++i)
            if (!antes.count(ui::Screen().Forms(i))) f = dynamic_cast<TFormCompras*>(ui::Screen().Forms(i));
        if (!f) return {"EntradasCompras1: no purchase window opened"};
        form_ = f;
        try {
            compra(*f, fornecedor, produto, falhas);
        } catch (const std::exception& e) {
            falhas.push_back(std::string("the purchase: ") + e.what());
        }
        try {
            if (f->GetDM()->EmEdicao()) f->BtDesistir->Click();
        } catch (const std::exception& e) {
            falhas.push_back(std::string("the purchase given up: ") + e.what());
        }
        ui::Free(f);
        ui::Application().ProcessMessages();
        for (const std::string& s : ConferirDatasGravadas()) falhas.push_back(s);
        return falhas;
    }

private:
    void compra(TFormCompras& janela, const std::string& fornecedor, const std::string& produto,
                std::vector<std::string>& falhas) {
        TFormCompras* f = &janela;
        db::TIBDatabase* bd = banco_();
        TDMCompras& dm = *f->DMCompras();
        db::TDataSet& compra = dm.TabelaPrincipal;
        db::TDataSet& parcelas = dm.dstParcelamento;
        auto* vencimento = f->Find<ui::TDBEdit>("edDataVencto");
        const auto mensagens = [&](size_t desde) {
            std::string t;
            for (size_t m = desde; m < roteiro_.Mensagens.size(); ++m) t += " | " + roteiro_.Mensagens[m];
            return t;
        };
        try {
            f->BtNovo->Click();
            ui::Application().ProcessMessages();
            compra.FieldByName("FORNECEDOR")->SetAsString(fornecedor);
            compra.FieldByName("NOTAFISCAL")->SetAsInteger(1);
            f->cbModalidadeFrete->UserSelect(f->cbModalidadeFrete->Values().IndexOf("9"));
            dm.TabelaDetalhe.Append();
            dm.TabelaDetalhe.FieldByName("PRODUTO")->SetAsString(produto);
            dm.TabelaDetalhe.FieldByName("QUANT")->SetAsFloat(2);
            dm.TabelaDetalhe.FieldByName("VALORUNIT")->SetAsCurrency(rtl::Currency(10));
            dm.TabelaDetalhe.Post();
        } catch (const std::exception& e) {
            falhas.push_back(std::string("the purchase's header or item: ") + e.what());
        }
        f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
        ui::Application().ProcessMessages();
        // The days the instalments were last saved on.
        std::vector<rtl::TDateTime> esperados;
        const auto datas = [](const std::vector<rtl::TDateTime>& ds) {
            std::string t;
            for (rtl::TDateTime d : ds) t += (t.empty() ? "" : ";") + rtl::FormatDateTime("yyyy-mm-dd", d);
            return t;
        };
        // Saved, and the rows stored held to the days expected.
        const auto gravar = [&](const std::string& passo) {
            const size_t desde = roteiro_.Mensagens.size();
            try {
                f->BtGravar->Click();
            } catch (const std::exception& e) {
                roteiro_.Mensagens.push_back(roteiro_.Origem + ": " + e.what());
            }
            ui::Application().ProcessMessages();
            if (dm.EmEdicao()) {
                falhas.push_back(passo + ": not saved" + mensagens(desde));
                f->BtDesistir->Click();
                ui::Application().ProcessMessages();
                return false;
            }
            Gravadas.insert(f->Name() + " (" + roteiro_.Origem + ")");
            const std::string numero = compra.FieldByName("NUMPEDIDO")->AsString();
            const std::string nasParcelas = db::test::FirstValue(
                *bd, "select list(DATAVENCTO, ';') from (select DATAVENCTO from PCCOMPRA where NUMPEDIDO = " + numero +
                         " order by PARCELA)");
            const std::string aPagar = db::test::FirstValue(
                *bd, "select list(DATAVENCTO, ';') from (select DATAVENCTO from PAGAR where COMPRA = " + numero +
                         " order by PARCELA)");
            if (nasParcelas != datas(esperados))
                falhas.push_back(passo + ": instalments stored due " + nasParcelas + ", not " + datas(esperados));
            if (aPagar != datas(esperados))
                falhas.push_back(passo + ": payables stored due " + aPagar + ", not " + datas(esperados));
            linhas_.push_back("  " + passo + ": gravada, vencimentos " + nasParcelas);
            return true;
        };
        const auto editar = [&] {
            if (!dm.EmEdicao()) f->BtAlterar->Click();
            ui::Application().ProcessMessages();
            return dm.EmEdicao();
        };
        linhas_.push_back(nome(*f->btnParcelar) + " e " + (vencimento ? nome(*vencimento) : "edDataVencto") + " (" +
                          roteiro_.Origem + ")");
        for (const TForma& x : Formas())
            for (bool colado : {false, true}) {
                const std::string forma = "'" + x.Texto + "'" + (colado ? " colado" : " digitado");
                // "Parcelar": the first due date.
                if (!editar()) {
                    falhas.push_back(forma + ": the purchase not in edit");
                    break;
                }
                bool aberto = false, aceito = false;
                std::string erro;
                dialogo_ = [&](ui::TCustomForm& d) {
                    auto* p = dynamic_cast<TdlgParcelar*>(&d);
                    if (!p) return false;
                    aberto = true;
                    p->edQtdParcelas->SetValue(2);
                    ui::teste::Digitar(p->edData1Vencimento, x.Texto, colado);
                    try {
                        p->btnOk->Click();
                    } catch (const std::exception& e) {
                        erro = e.what();
                    }
                    aceito = d.ModalResult() == ui::mrOk;
                    if (aceito) responder_ = ui::mrYes;   // the instalments replaced
                    else d.SetModalResult(ui::mrCancel);
                    return true;
                };
                try {
                    f->btnParcelar->Click();
                } catch (const std::exception& e) {
                    erro = e.what();
                }
                ui::Application().ProcessMessages();
                dialogo_ = nullptr;
                responder_.reset();
                if (!aberto) falhas.push_back("Parcelar " + forma + ": no dialog opened " + erro);
                else if (aceito != (x.Dia > 0))
                    falhas.push_back("Parcelar " + forma + (aceito ? ": taken" : ": refused: " + erro));
                if (aceito && x.Dia > 0) esperados = {x.Dia, x.Dia + 30};
                if (!gravar("Parcelar " + forma)) continue;
                // Each instalment's own "Vencimento", the instalment chosen in the grid.
                if (!editar() || !vencimento) {
                    falhas.push_back(forma + ": the purchase not in edit, or no 'Vencimento'");
                    break;
                }
                f->PCEdicao->SetActivePage(f->TSPrincipal);
                f->tsItensParcelamento->SetActivePage(f->tsParcelamento);
                ui::Application().ProcessMessages();
                for (int i = 0; i < static_cast<int>(esperados.size()); ++i) {
                    if (i == 0) parcelas.First();
                    else if (FocarControle(*f, *f->grdParcelamento)) ui::SendKey(f->grdParcelamento, ui::VK_DOWN);
                    ui::Application().ProcessMessages();
                    if (parcelas.RecNo() != i + 1 || !FocarControle(*f, *vencimento)) {
                        falhas.push_back(forma + ": instalment " + std::to_string(i + 1) + " not reached in its grid (at " +
                                         std::to_string(parcelas.RecNo()) + " of " +
                                         std::to_string(parcelas.RecordCount()) +
                                         (vencimento->Showing() ? "" : ", 'Vencimento' not shown") +
                                         (vencimento->EffectivelyEnabled() ? "" : ", 'Vencimento' disabled") + ")");
                        break;
                    }
                    ui::teste::Digitar(vencimento, x.Texto, colado);
                    const std::string recusa = DeixarEdicao(*f, *vencimento);
                    if (recusa.empty() != (x.Dia > 0))
                        falhas.push_back("Vencimento " + forma + (recusa.empty() ? ": taken" : ": refused: " + recusa));
                    if (recusa.empty() && x.Dia > 0) esperados[static_cast<size_t>(i)] = x.Dia;
                    if (!recusa.empty()) {
                        vencimento->DataLink().Reset();
                        sair();
                    }
                }
                gravar("Vencimento " + forma);
            }
    }

public:
    void Escrever(const std::string& arquivo) const {
        std::ofstream f(arquivo);
        for (const std::string& l : linhas_) f << l << "\n";
        f << Controles << " controles de data, " << DeDinheiro.size() << " de dinheiro\n";
        for (const std::string& g : Gravadas) f << "gravada: " << g << "\n";
        for (const std::string& c : NoUltimoDia) f << "gravado em " << rtl::FormatDateTime("dd/mm/yyyy", ultimo()) << ": " << c << "\n";
    }

private:
    // The columns the schema guards as dates of money (each table's
    // trigger of dates, from the catalogue), "TABELA.COLUNA", and their
    // names alone (a field whose origin names no table).
    void colunas() {
        if (lidas_) return;
        lidas_ = true;
        db::TIBDatabase* bd = banco_();
        if (!bd) return;
        const std::string guardadas = db::test::FirstValue(
            *bd,
            "select list(distinct trim(d.RDB$DEPENDED_ON_NAME) || '.' || trim(d.RDB$FIELD_NAME), ',') "
            "from RDB$DEPENDENCIES d where d.RDB$DEPENDENT_NAME starting with 'DATAS_' and d.RDB$DEPENDENT_TYPE = 2 "
            "and d.RDB$DEPENDED_ON_TYPE = 0 and d.RDB$FIELD_NAME is not null");
        for (const std::string& c : rtl::SplitString(guardadas, ",")) {
            if (c.find('.') == std::string::npos) continue;
            colunas_.insert(c);
            nomes_.insert(c.substr(c.find('.') + 1));
        }
    }

    bool deDinheiro(const db::TField& f) const {
        const std::string origem = rtl::UpperCase(rtl::Trim(f.Origin));
        const size_t ponto = origem.find('.');
        if (ponto != std::string::npos && colunas_.count(origem)) return true;
        return nomes_.count(ponto == std::string::npos ? rtl::UpperCase(f.FieldName()) : origem.substr(ponto + 1)) > 0;
    }

    static bool data(const db::TField* f) {
        return f && !f->ReadOnly && !f->Calculated() &&
               (f->DataType() == db::TFieldType::ftDate || f->DataType() == db::TFieldType::ftDateTime);
    }

    std::string nome(const ui::TControl& c) const { return form_->Name() + "." + c.Name(); }

    void falha(const std::string& onde, const std::string& texto, bool colado, const std::string& o) {
        const std::string modo = colado ? " colado" : " digitado";
        ADD_FAILURE() << onde << " (" << roteiro_.Origem << "): '" << texto << "'" << modo << " " << o;
        linhas_.push_back("  FALHA '" + texto + "'" + modo + " " + o);
    }

    static std::string dia(rtl::TDateTime d) { return rtl::FormatDateTime("dd/mm/yyyy", d); }

    std::string sair() { return SairDoControle(*form_); }

    bool focar(ui::TWinControl& c) { return FocarControle(*form_, c); }

    void controle(ui::TWinControl& w) {
        if (auto* b = dynamic_cast<TEdicaoData*>(&w)) return caixa(*b);
        if (auto* g = dynamic_cast<ui::TDBGrid*>(&w)) return grade(*g);
        if (auto* d = dynamic_cast<ui::TDBEdit*>(&w)) return dados(*d);
    }

    // The value a field holds after a form refused: never 1899 nor 2001.
    static bool valorSao(const db::TField& f) {
        if (f.IsNull()) return true;
        const rtl::TDateTime v = f.AsDateTime();
        return v >= rtl::EncodeDate(1900, 1, 1) && rtl::YearOf(v) != 2001;
    }

    // The outcome of one form in a field: read as the rule reads it, or
    // refused naming the field.
    void conferir(const std::string& onde, const std::string& campo, const TForma& x, bool colado,
                  const std::string& erro, const db::TField& f) {
        // Named as the window labels it, or by the field's own label.
        const bool nomeado = erro.find("'" + campo + "'") != std::string::npos ||
                             erro.find("'" + f.DisplayLabel() + "'") != std::string::npos;
        const std::string linha = "  '" + x.Texto + "'" + (colado ? " colado " : " digitado ");
        if (x.Dia > 0) {
            if (!erro.empty()) return linhas_.push_back(linha + "regra da janela: " + erro);
            if (f.IsNull() || std::floor(f.AsDateTime()) != x.Dia)
                return falha(onde, x.Texto, colado,
                             "lido " + (f.IsNull() ? std::string("vazio") : dia(f.AsDateTime())) + ", e não " + dia(x.Dia));
            return linhas_.push_back(linha + "lido " + dia(x.Dia));
        }
        if (erro.empty()) return falha(onde, x.Texto, colado, "lido " + (f.IsNull() ? "vazio" : dia(f.AsDateTime())) + ", e não recusado");
        if (!nomeado)
            return falha(onde, x.Texto, colado, "recusado sem nomear o campo '" + campo + "': " + erro);
        if (!valorSao(f)) return falha(onde, x.Texto, colado, "recusado, mas o campo ficou " + dia(f.AsDateTime()));
        linhas_.push_back(linha + "recusado: " + erro);
    }

    void caixa(TEdicaoData& b) {
        if (b.ReadOnly() || !focar(b)) return;
        ++Controles;
        if (b.DataDeDinheiro) DeDinheiro.insert(nome(b));
        const std::string onde = nome(b) + (b.DataDeDinheiro ? " [dinheiro]" : "");
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        const std::string antes = b.Text();
        for (const TForma& x : Formas())
            for (bool colado : {false, true}) {
                if (!focar(b)) break;
                ui::teste::Digitar(&b, x.Texto, colado);
                rtl::TDateTime d = 0;
                const bool leu = b.TentarData(d);
                const std::string linha = "  '" + x.Texto + "'" + (colado ? " colado " : " digitado ");
                if (x.Dia > 0 && (!leu || d != x.Dia))
                    falha(onde, x.Texto, colado, "lido " + (leu ? dia(d) : std::string("como nenhuma data")) +
                                                     " ('" + b.Text() + "'), e não " + dia(x.Dia));
                else if (x.Dia == 0 && leu)
                    falha(onde, x.Texto, colado, "lido " + dia(d) + " ('" + b.Text() + "'), e não recusado");
                else
                    linhas_.push_back(linha + (leu ? "lido " + dia(d) : "recusado"));
                sair();
            }
        b.SetText(antes);
    }

    void dados(ui::TDBEdit& d) {
        db::TField* f = d.Field();
        if (!data(f) || d.ReadOnly() || !focar(d)) return;
        const std::string campo = d.Campo.empty() ? f->DisplayLabel() : d.Campo;
        const bool dinheiro = deDinheiro(*f);
        const std::string onde = nome(d) + " [" + campo + "]" + (dinheiro ? " [dinheiro]" : "");
        bool contado = false;
        for (const TForma& x : Formas())
            for (bool colado : {false, true}) {
                if (!focar(d)) break;
                const std::string antes = d.Text();
                ui::teste::Digitar(&d, x.Texto, colado);
                // Not editable now (the set neither editing nor able to).
                if (d.Text() == antes && !d.DataLink().IsModified()) return;
                if (!contado) {
                    contado = true;
                    ++Controles;
                    if (dinheiro) DeDinheiro.insert(nome(d));
                    linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
                }
                const std::string erro = DeixarEdicao(*form_, d);
                conferir(onde, campo, x, colado, erro, *f);
                if (!erro.empty()) {
                    d.DataLink().Reset();
                    sair();
                }
            }
        sair();
    }

    void grade(ui::TDBGrid& g) {
        if (!PercorrerColunasEditaveis(*form_, g, data, [&](ui::TColumn& col, db::TField& f) { coluna(g, col, f); }))
            return;
        sair();
    }

    // One date column of the grid: each form typed and pasted into its cell.
    void coluna(ui::TDBGrid& g, ui::TColumn& col, db::TField& f) {
        ++Controles;
        const bool dinheiro = deDinheiro(f);
        if (dinheiro) DeDinheiro.insert(nome(g) + "." + f.FieldName());
        const std::string campo = TituloDaColuna(col);
        const std::string onde = nome(g) + "." + f.FieldName() + " [" + campo + "]" + (dinheiro ? " [dinheiro]" : "");
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        for (const TForma& x : Formas())
            for (bool colado : {false, true}) {
                if (colado) {
                    ui::Clipboard().SetAsText(x.Texto);
                    ui::SendKey(&g, 'V', ui::ssCtrl);
                } else {
                    ui::TypeText(&g, x.Texto);
                }
                std::string erro;
                try {
                    g.UpdateCell();
                } catch (const std::exception& e) {
                    erro = e.what();
                }
                conferir(onde, campo, x, colado, erro, f);
                if (!erro.empty()) ui::SendKeyDown(&g, ui::VK_ESCAPE);
            }
    }

    // The buttons whose dialogs take a date of money, by the control's name:
    // the dialog they open, the field its refusal names, and what the
    // question after a day taken is answered (the instalments replaced:
    // yes; a closing or a stock zeroed: no, the question naming the day).
    struct TBotaoDeData {
        const char* Botao;
        const char* Dialogo;
        const char* Campo;
        bool Sim;
    };
    static constexpr TBotaoDeData kBotoesDeData[] = {
        {"btnParcelar", "dlgParcelar", "Primeiro vencimento", true},
        {"btnZerarEstoque", "dlgZerarEstoque", "Data", false},
        {"btnManutencaoCaixa", "FormManutencaoConta", "Data", false},
    };

    // Each button of the table the window shows: each form typed and pasted
    // into its dialog's date of money, and its OK pressed.
    void dialogos(ui::TCustomForm& form) {
        for (const TBotaoDeData& b : kBotoesDeData) {
            // Seen as its page shows it (a speed button among the graphic
            // controls of a windowed one).
            ui::TControl* botao = nullptr;
            bool visto = false, habilitado = false;
            PercorrerPaginas(form, [&](ui::TWinControl& w) {
                ui::TControl* c = w.Name() == b.Botao ? &w : nullptr;
                for (int i = 0; !c && i < w.ControlCount(); ++i)
                    if (!w.Controls(i)->IsWinControl() && w.Controls(i)->Name() == b.Botao) c = w.Controls(i);
                if (c && !botao) {
                    botao = c;
                    visto = c->Showing();
                    habilitado = c->EffectivelyEnabled();
                }
                return !botao;
            });
            if (!botao || dialogosFeitos_.count(nome(*botao))) continue;
            if (!visto || !habilitado) {
                linhas_.push_back(nome(*botao) + " (" + roteiro_.Origem + "): " + (visto ? "desabilitado" : "oculto"));
                continue;
            }
            dialogosFeitos_.insert(nome(*botao));
            dialogo(form, *botao, b);
        }
    }

    // The dialog's button that confirms it: the model's OK, or its default.
    static ui::TButton* botaoOk(ui::TCustomForm& d) {
        if (auto* m = dynamic_cast<TdlgModelo*>(&d)) return m->btnOk;
        ui::TButton* ok = nullptr;
        PercorrerPaginas(d, [&](ui::TWinControl& w) {
            if (auto* b = dynamic_cast<ui::TButton*>(&w); b && b->Default()) ok = b;
            return !ok;
        });
        return ok;
    }

    void dialogo(ui::TCustomForm& form, ui::TControl& botao, const TBotaoDeData& b) {
        const std::string onde = nome(botao);
        linhas_.push_back(onde + " (" + roteiro_.Origem + ")");
        for (const TForma& x : Formas())
            for (bool colado : {false, true}) {
                bool aberto = false;
                perguntas_.clear();
                dialogo_ = [&](ui::TCustomForm& d) {
                    if (d.Name() != b.Dialogo) return false;   // another's (an access code asked first)
                    aberto = true;
                    roteiro_.Registrar(d);
                    form_ = &d;
                    TEdicaoData* caixa = nullptr;
                    PercorrerPaginas(d, [&](ui::TWinControl& w) {
                        if (auto* c = dynamic_cast<TEdicaoData*>(&w); c && c->DataDeDinheiro && !caixa) caixa = c;
                        return !caixa;
                    });
                    ui::TButton* ok = botaoOk(d);
                    if (!caixa || !ok) {
                        falha(onde, x.Texto, colado, "sem a caixa da data ou o botão OK");
                        d.SetModalResult(ui::mrCancel);
                        return true;
                    }
                    DeDinheiro.insert(nome(*caixa));
                    ui::teste::Digitar(caixa, x.Texto, colado);
                    rtl::TDateTime lido = 0;
                    const bool leu = caixa->TentarData(lido);
                    std::string erro;
                    if (!b.Sim) responder_ = ui::mrNo;
                    try {
                        ok->Click();
                    } catch (const std::exception& e) {
                        erro = e.what();
                    }
                    ui::Application().ProcessMessages();
                    const std::string linha = "  '" + x.Texto + "'" + (colado ? " colado " : " digitado ");
                    if (x.Dia > 0 && (d.ModalResult() != ui::mrOk || !leu || lido != x.Dia))
                        falha(onde, x.Texto, colado,
                              "não aceito como " + dia(x.Dia) + ": " + (leu ? "lido " + dia(lido) + " " : "") + erro);
                    else if (x.Dia == 0 && d.ModalResult() == ui::mrOk)
                        falha(onde, x.Texto, colado, "aceito, e não recusado");
                    else if (x.Dia == 0 && erro.find("'" + std::string(b.Campo) + "'") == std::string::npos)
                        falha(onde, x.Texto, colado, "recusado sem nomear o campo: " + erro);
                    else
                        linhas_.push_back(linha + (x.Dia > 0 ? "aceito" : "recusado: " + erro));
                    if (d.ModalResult() != ui::mrOk) d.SetModalResult(ui::mrCancel);
                    else if (b.Sim) responder_ = ui::mrYes;
                    return true;
                };
                try {
                    botao.Click();
                } catch (const std::exception& e) {
                    linhas_.push_back("  " + onde + ": " + e.what());
                }
                ui::Application().ProcessMessages();
                dialogo_ = nullptr;
                responder_.reset();
                form_ = &form;
                if (!aberto) {
                    falha(onde, x.Texto, colado, "nenhum diálogo aberto");
                    return;
                }
                // What a day taken goes on to ask names that day.
                if (x.Dia > 0 && !b.Sim)
                    for (const std::string& p : perguntas_)
                        if (p.find(dia(x.Dia)) == std::string::npos)
                            falha(onde, x.Texto, colado, "perguntou sem o dia " + dia(x.Dia) + ": " + p);
                if (x.Dia > 0 && b.Sim) parcelas(form, onde, x, colado);
            }
    }

    // The rows the window's grids show after the instalments were made:
    // one due on the day typed, none before 1900 nor in 2001.
    void parcelas(ui::TCustomForm& form, const std::string& onde, const TForma& x, bool colado) {
        bool noDia = false;
        std::string ruins;
        PercorrerPaginas(form, [&](ui::TWinControl& w) {
            auto* g = dynamic_cast<ui::TDBGrid*>(&w);
            db::TDataSet* ds = g && g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            if (!ds || !ds->Active() || ds->IsEmpty()) return !g;
            for (ds->First(); !ds->Eof(); ds->Next())
                for (int i = 0; i < ds->FieldCount(); ++i) {
                    const db::TField& f = *ds->Fields()[i];
                    if (!data(&f) || f.IsNull()) continue;
                    if (std::floor(f.AsDateTime()) == x.Dia) noDia = true;
                    if (!valorSao(f)) ruins += " " + f.FieldName() + " " + dia(f.AsDateTime());
                }
            return false;
        });
        if (!ruins.empty()) falha(onde, x.Texto, colado, "deu parcelas em" + ruins);
        else if (!noDia) falha(onde, x.Texto, colado, "não deu parcela em " + dia(x.Dia));
    }

    // The record of money being edited saved as the user saves it.
    void gravar(ui::TCustomForm& form) {
        auto* cadastro = dynamic_cast<TFormMCadastro*>(&form);
        if (!cadastro || !cadastro->BtGravar || !cadastro->BtGravar->Showing() || !cadastro->BtGravar->Enabled())
            return;
        db::TDataSet* ds = cadastro->DSLocal.DataSet();
        if (!ds || !db::InEditModes(ds->State())) return;
        try {
            cadastro->BtGravar->Click();
        } catch (const std::exception& e) {
            linhas_.push_back("  " + form.Name() + " não gravada: " + e.what());
            return;
        }
        ui::Application().ProcessMessages();
        if (db::InEditModes(ds->State())) {
            linhas_.push_back("  " + form.Name() + " não gravada");
            return;
        }
        Gravadas.insert(form.Name() + " (" + roteiro_.Origem + ")");
        linhas_.push_back("  " + form.Name() + " gravada");
    }

    TRoteiroJanelas& roteiro_;
    std::function<db::TIBDatabase*()> banco_;
    ui::TCustomForm* form_ = nullptr;
    bool digitando_ = false;
    bool lidas_ = false;
    std::optional<ui::TModalResult> responder_;
    std::vector<std::string> perguntas_;
    std::set<std::string> dialogosFeitos_;   // "Form.button", each walked once
    std::set<std::string> colunas_, nomes_;
    std::function<bool(ui::TCustomForm&)> dialogo_;
    std::vector<std::string> linhas_;
};

}  // namespace quarv::teste
