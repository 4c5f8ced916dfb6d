// The layout files a user keeps beside the program: the paper fiscal note's
// layout and the cheque, promissory note, trade bill and boleto models, and
// the fiscal printers' CAT 52 files to import (read and checked; the import
// writes only after these checks pass over the whole file).
#include <cstdio>
#include <memory>

#include "business/declarations/ImportacaoCAT52.h"
#include "business/finance/ModelosImpressao.h"
#include "business/invoices/windows/ModeloNotaFiscal.h"
#include "fuzz/Fuzz.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"

namespace {

template <class M>
void Carregar(const std::string& caminho) {
    quarv::fuzz::Recusa([&] {
        M m;
        m.Carregar(caminho);
    });
}

}  // namespace

// A promissory note's layout with a bad LPP warns and goes on, as after the
// user's OK.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ui::Application().SetInteraction(std::make_shared<ui::TSempreOk>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string caminho = quarv::fuzz::GravarTemporario("modelo", ".txt", quarv::fuzz::Texto(dados, tamanho));
    using namespace quarv;
    Carregar<TModeloNF>(caminho);
    Carregar<TModeloCheque>(caminho);
    Carregar<TModeloPromissoria>(caminho);
    Carregar<TModeloDuplicata>(caminho);
    Carregar<TModeloBoleto>(caminho);
    fuzz::Recusa([&] {
        const auto linhas = cat52::LerArquivo(caminho);
        cat52::VerificarArquivo(
            linhas, [](const std::string& serie) { return serie.empty() ? 0 : 1; }, "11222333000181",
            "CNPJ %s não é o da empresa", true, [](const cat52::TLinha& l, int) {
                (void)l.Tipo();
                (void)l.Texto8(1, 30);
                (void)l.Inteiro(3, 9);
                (void)l.Numero(10, 22, 2);
                (void)l.Data(4);
            });
        for (const auto& l : linhas) {
            (void)cat52::NormalizarTotalizador(l.Campo(3, 9));
            (void)cat52::NormalizarCPFCNPJ(l.Campo(10, 23));
        }
    });
    std::remove(caminho.c_str());
    return 0;
}
