#include "business/invoices/windows/InutilizarNfeDialog.h"

#include <algorithm>
#include <memory>

#include "business/invoices/windows/GerarNotaFiscalDialog.h"
#include "common/Funcoes.h"
#include "common/Progresso.h"
#include "common/UnitDados.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/CheckLst.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

const char* const Modelos[] = {"55 - Nota Fiscal Eletrônica (NF-e)", "65 - Nota Fiscal de Consumidor Eletrônica (NFC-e)"};

struct TLiberarProgresso {
    void operator()(TFProgresso* p) const { ui::Free(p); }
};
using TProgressoPtr = std::unique_ptr<TFProgresso, TLiberarProgresso>;

bool inteiro(const std::string& t, int& v) {
    const std::string s = rtl::Trim(t);
    if (s.empty() || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        s.size() > 9)
        return false;
    v = std::stoi(s);
    return true;
}

}  // namespace

TdlgInutilizarNfe::TdlgInutilizarNfe(ui::TComponent* AOwner, const std::string& Modelo, db::TIBDatabase* BancoDados)
    : TdlgModelo(AOwner), FBancoDados(BancoDados) {
    SetName("dlgInutilizarNfe");
    SetCaption("Inutilizar DF-e");
    SetClientWidth(560);
    SetClientHeight(450);
    ui::TPanel* p = pnlDialog;
    auto rotulo = [&](const char* texto, int x, int y, int w) {
        return ui::Place<ui::TLabel>(p, this, "", x, y, w, 15, texto);
    };
    rotulo("Mês:", 8, 12, 30);
    cbMes = ui::Place<ui::TComboBox>(p, this, "cbMes", 42, 8, 110, 21);
    cbMes->SetStyle(ui::csDropDownList);
    for (const std::string& m : rtl::FormatSettings().LongMonthNames) cbMes->Items().Add(m);
    rotulo("Ano:", 164, 12, 28);
    seAno = ui::Place<ui::TSpinEdit>(p, this, "seAno", 194, 8, 64, 21);
    rotulo("Série:", 272, 12, 36);
    edSerie = ui::Place<ui::TEdit>(p, this, "edSerie", 310, 8, 44, 21);
    edSerie->SetMaxLength(4);
    btnSerie = ui::Place<ui::TSpinButton>(p, this, "btnSerie", 356, 8, 17, 21);
    rotulo("Modelo:", 8, 40, 44);
    edModelo = ui::Place<ui::TEdit>(p, this, "edModelo", 56, 36, 30, 21);
    edModelo->SetMaxLength(2);
    cbModelo = ui::Place<ui::TComboBox>(p, this, "cbModelo", 90, 36, 300, 21);
    cbModelo->SetStyle(ui::csDropDownList);
    for (const char* m : Modelos) cbModelo->Items().Add(m);
    rotulo("Justificativa:", 8, 68, 74);
    edJustificativa = ui::Place<ui::TEdit>(p, this, "edJustificativa", 86, 64, 446, 21);
    edJustificativa->SetMaxLength(255);
    lstInutilizar = ui::Place<ui::TListView>(p, this, "lstInutilizar", 8, 92, 524, 212);
    lstInutilizar->AddColumn("Número", 60);
    lstInutilizar->AddColumn("Observações", 400);
    rotulo("Número inicial", 8, 310, 84);
    rotulo("Número final", 100, 310, 84);
    rotulo("Observações", 192, 310, 120);
    edNumeroInicial = ui::Place<ui::TSpinEdit>(p, this, "edNumeroInicial", 8, 326, 84, 21);
    edNumeroFinal = ui::Place<ui::TSpinEdit>(p, this, "edNumeroFinal", 100, 326, 84, 21);
    for (ui::TSpinEdit* e : {edNumeroInicial, edNumeroFinal}) {
        e->SetMinValue(0);
        e->SetMaxValue(999999999);
        e->SetValue(0);
    }
    edObservacoes = ui::Place<ui::TEdit>(p, this, "edObservacoes", 192, 326, 340, 21);
    btnAdicionar = ui::Place<ui::TButton>(p, this, "btnAdicionar", 8, 356, 80, 25, "Adicionar");
    btnRemover = ui::Place<ui::TButton>(p, this, "btnRemover", 94, 356, 80, 25, "Remover");
    btnLimpar = ui::Place<ui::TButton>(p, this, "btnLimpar", 180, 356, 80, 25, "Limpar");

    // Its "OK" voids and leaves the dialog open.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { Inutilizar(); };
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnLimpar->OnClick = [this](ui::TObject*) { Limpar(); };
    lstInutilizar->OnSelectItem = [this](ui::TObject*) { selecionarLinha(); };
    edNumeroInicial->OnExit = [this](ui::TObject*) {
        if (edNumeroFinal->Value() == 0) edNumeroFinal->SetValue(edNumeroInicial->Value());
    };
    auto passoSerie = [this](bool subir) { edSerie->SetText(PassoSerie(edSerie->Text(), subir)); };
    btnSerie->OnUpClick = [passoSerie](ui::TObject*) { passoSerie(true); };
    btnSerie->OnDownClick = [passoSerie](ui::TObject*) { passoSerie(false); };
    edSerie->OnKeyDown = [passoSerie](ui::TObject*, ui::TKey& k, ui::TShiftState) {
        if (k == ui::VK_UP || k == ui::VK_DOWN) {
            passoSerie(k == ui::VK_UP);
            k = 0;
        }
    };
    cbModelo->OnChange = [this](ui::TObject*) {
        if (cbModelo->ItemIndex() >= 0) edModelo->SetText(rtl::Copy(cbModelo->Text(), 1, 2));
    };
    auto refazer = [this](ui::TObject*) { Preencher(); };
    cbMes->OnChange = refazer;
    seAno->OnChange = refazer;
    edModelo->OnChange = refazer;
    edSerie->OnChange = refazer;
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };

    RestaurarPosicaoForm(*this);
    // The month before today's.
    int ano = 0, mes = 0, dia = 0;
    rtl::DecodeDate(DiaLojaPadrao(FBancoDados), ano, mes, dia);
    if (--mes == 0) {
        mes = 12;
        --ano;
    }
    cbMes->SetItemIndex(mes - 1);
    seAno->SetValue(ano);
    if (!Modelo.empty()) {
        for (int i = 0; i < cbModelo->Items().Count(); ++i)
            if (rtl::Copy(cbModelo->Items()[i], 1, 2) == Modelo) cbModelo->SetItemIndex(i);
        edModelo->SetText(Modelo);
    }
    Preencher();
    SetActiveControl(edJustificativa);
}

void TdlgInutilizarNfe::Preencher() {
    int modelo = 0;
    if (seAno->Value() == 0 || cbMes->ItemIndex() < 0 || !inteiro(edModelo->Text(), modelo)) return;
    TDMNotasFiscais::TListaInutilizarArray lista;
    TDMNotasFiscais::ListarNumerosInutilizar(seAno->Value(), cbMes->ItemIndex() + 1, lista, edSerie->Text(),
                                             rtl::Trim(edModelo->Text()), FBancoDados);
    TProgressoPtr progresso;
    if (lista.size() > 100)
        progresso.reset(TFProgresso::Inicializar("Carregando lista de inutilização", static_cast<int>(lista.size()), false));
    std::vector<ui::TListItem> linhas;
    linhas.reserve(lista.size());
    FNumeros.clear();
    for (size_t i = 0; i < lista.size(); ++i) {
        linhas.push_back({std::to_string(lista[i].Numero), {lista[i].Motivo}});
        FNumeros.insert(lista[i].Numero);
        if (progresso && (i + 1) % 100 == 0) progresso->SetProgresso(static_cast<int>(i + 1));
    }
    lstInutilizar->SetItems(std::move(linhas));
}

void TdlgInutilizarNfe::Adicionar() {
    if (edNumeroFinal->Value() == 0) edNumeroFinal->SetValue(edNumeroInicial->Value());
    const int inicial = edNumeroInicial->Value(), final_ = edNumeroFinal->Value();
    if (final_ < inicial) throw rtl::Exception("Número final deve ser maior que número inicial");
    TProgressoPtr progresso;
    if (final_ - inicial > 100) progresso.reset(TFProgresso::Inicializar("Incluindo numeração", final_ - inicial + 1, false));
    std::vector<ui::TListItem> linhas;
    for (int i = 0; i < lstInutilizar->ItemCount(); ++i) linhas.push_back(lstInutilizar->Items(i));
    const std::string obs = edObservacoes->Text();
    for (int n = inicial; n <= final_; ++n) {
        if (FNumeros.insert(n).second) linhas.push_back({std::to_string(n), {obs}});
        if (progresso && (n - inicial + 1) % 100 == 0) progresso->SetProgresso(n - inicial + 1);
    }
    lstInutilizar->SetItems(std::move(linhas));
}

void TdlgInutilizarNfe::Remover() {
    const int i = lstInutilizar->ItemIndex();
    if (i < 0) return;
    FNumeros.erase(std::stoi(lstInutilizar->Cell(i, 0)));
    lstInutilizar->DeleteItem(i);
}

void TdlgInutilizarNfe::Limpar() {
    lstInutilizar->Clear();
    FNumeros.clear();
}

void TdlgInutilizarNfe::selecionarLinha() {
    edNumeroInicial->SetValue(0);
    edNumeroFinal->SetValue(0);
    edObservacoes->SetText("");
    const int i = lstInutilizar->ItemIndex();
    if (i < 0) return;
    const int n = std::stoi(lstInutilizar->Cell(i, 0));
    edNumeroInicial->SetValue(n);
    edNumeroFinal->SetValue(n);
    edObservacoes->SetText(lstInutilizar->Cell(i, 1));
}

TDMNotasFiscais::TListaInutilizarArray TdlgInutilizarNfe::Lista() const {
    TDMNotasFiscais::TListaInutilizarArray lista;
    lista.reserve(static_cast<size_t>(lstInutilizar->ItemCount()));
    for (int i = 0; i < lstInutilizar->ItemCount(); ++i)
        lista.push_back({std::stoi(lstInutilizar->Cell(i, 0)), lstInutilizar->Cell(i, 1)});
    return lista;
}

void TdlgInutilizarNfe::Inutilizar() {
    const std::string justificativa = edJustificativa->Text();
    int modelo = 0;
    if (justificativa.empty()) throw rtl::Exception("Informe a justificativa");
    if (rtl::Length(justificativa) < 15) throw rtl::Exception("A justificativa deve ter no mínimo 15 caracteres");
    if (!inteiro(edModelo->Text(), modelo)) throw rtl::Exception("Modelo a inutilizar inválido ou não informado");
    const std::string serie = rtl::Trim(edSerie->Text());
    if (serie.empty()) throw rtl::Exception("Informe a série a inutilizr");
    if (lstInutilizar->ItemCount() == 0) throw rtl::Exception("Nenhum documento fiscal selecionado");
    const std::string m = rtl::Trim(edModelo->Text());
    const std::string descricao = m == "55"   ? "NF-e: Nota Fiscal Eletrônica"
                                  : m == "65" ? "NFC-e: Nota Fiscal de Consumidor Eletrônica"
                                              : "";
    if (!Confirmar(rtl::Format("Inutilização de DF-e\r\rModelo: %s - %s\rSérie: %s\rJustificativa: %s\r\rSerão "
                               "inutilizadas as numerações informadas para o modelo e série acima. Continuar?",
                               {m, descricao, serie, justificativa}),
                   true, this))
        return;
    const auto lista = Lista();
    struct TReativar {
        TdlgInutilizarNfe& d;
        ~TReativar() {
            d.btnOk->SetEnabled(true);
            d.btnCancelar->SetEnabled(true);
        }
    } reativar{*this};
    btnOk->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    TDMNotasFiscais* dm = ui::New<TDMNotasFiscais>(nullptr, FBancoDados);
    struct TLiberar {
        TDMNotasFiscais* m;
        ~TLiberar() { ui::Free(m); }
    } liberar{dm};
    if (AntesDeInutilizar) AntesDeInutilizar(*dm);
    int inutilizadas = 0, falhas = 0;
    dm->InutilizarNumeros(lista, seAno->Value(), true, true, inutilizadas, falhas, justificativa, serie, m);
}

}  // namespace quarv
