#pragma once
// The base of every block writer of the EFD-Contribuições file: the period,
// the flag that says the block reached the file for the current generation,
// and the clearing the component runs after each file.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "business/declarations/efd-contribuicoes/REZoTXTClass.h"
#include "platform/rtl/Exception.h"

namespace quarv::efd {

class TREZoSPED : public TREZoTXTClass {
public:
    rtl::TDateTime DT_INI = 0;
    rtl::TDateTime DT_FIN = 0;
    bool Gravado = false;

    // Frees the block's registers, empties its lines and builds the fixed
    // registers again with every counter at zero.
    virtual void LimparBloco() {
        DescartarRegistros();
        LimparLinhasPendentes();
        IniciarRegistros();
    }
    // Sets every line counter of the block to zero and forgets how far an
    // incremental write had gone, so that the same model can be written
    // again (the component runs it when a file starts).
    virtual void ZerarContadores() {}

protected:
    virtual void IniciarRegistros() {}
    virtual void DescartarRegistros() {}
};

}  // namespace quarv::efd

namespace quarv::efd {

class TBloco_0;

// One 9900 entry: a register code and its number of lines.
struct TEntrada9900 {
    std::string REG_BLC;
    int QTD_REG_BLC = 0;
};

// What the component reads and drives in every block between 0 and 9: its
// opening register, its line counter (the X990 count), the writers of X001
// (with every child when the block has data) and of X990, and the 9900
// entries of its children with lines, in the layout's fixed order.
class TBlocoEFD : public TREZoSPED {
public:
    // Block 0, from which the period and the layout version are read.
    TBloco_0* Bloco_0 = nullptr;

    virtual const char* Letra() const = 0;
    virtual TOpenBlocos& Abertura() const = 0;
    virtual int& QtdLinhas() const = 0;
    virtual void GravarAbertura() = 0;
    virtual void GravarEncerramento() = 0;
    virtual void Entradas9900(std::vector<TEntrada9900>& Lista) const = 0;

protected:
    // Adds a register line and counts it in the block.
    void Linha(std::string Texto) {
        AdicionarLinha(std::move(Texto), true);
        ++QtdLinhas();
    }
    // The X990 writer: the counter grows by one, then the line.
    void GravarX990() {
        ++QtdLinhas();
        AdicionarLinha(CampoTexto(std::string(Letra()) + "990") + CampoInteiro(QtdLinhas()), true);
    }
    // A list of referenced processes, each |REG|NUM_PROC|IND_PROC|.
    template <class TLista>
    void GravarProcessos(const char* Registro, const TLista& Lista, int& Qtd) {
        for (const auto& p : Lista)
            Linha(CampoTexto(Registro) + CampoTexto(p->NUM_PROC) + CampoTexto(IndProcParaTexto(p->IND_PROC)));
        Qtd += Lista.Count();
    }
    static void Entrada(std::vector<TEntrada9900>& Lista, const char* Registro, int Quantidade) {
        if (Quantidade > 0) Lista.push_back({Registro, Quantidade});
    }
};

}  // namespace quarv::efd

namespace quarv::efd {

// The closing register of a block: its line count.
struct TRegistroX990 {
    int32_t QTD_LIN = 0;
};

// A block whose model holds its opening register (of type TAbertura, which
// may own the block's lists) and its closing register.
template <class TAbertura>
class TBlocoComAbertura : public TBlocoEFD {
public:
    TBlocoComAbertura() { CriarRegistros(); }

    TOpenBlocos& Abertura() const override { return *FAbertura; }
    int& QtdLinhas() const override { return FEncerramento->QTD_LIN; }
    void GravarEncerramento() override { GravarX990(); }
    void Entradas9900(std::vector<TEntrada9900>&) const override {}
    // A new model, every counter of the block at zero.
    void LimparBloco() override {
        LimparLinhasPendentes();
        CriarRegistros();
        ZerarContadores();
    }
    void ZerarContadores() override { FEncerramento->QTD_LIN = 0; }

protected:
    // The X001 line (IND_MOV as integer).
    void LinhaAbertura() { Linha(CampoTexto(std::string(Letra()) + "001") + CampoInteiro(static_cast<int>(FAbertura->IND_MOV))); }
    void CriarRegistros() {
        FAbertura = std::make_unique<TAbertura>();
        FEncerramento = std::make_unique<TRegistroX990>();
    }
    std::unique_ptr<TAbertura> FAbertura;
    std::unique_ptr<TRegistroX990> FEncerramento;
};

}  // namespace quarv::efd

namespace quarv::efd {

// The incremental write of a block's establishments (A010, C010, D010…):
// a first call writes every establishment with its groups; a later call for
// the same file writes the establishments appended since, or, when there is
// none, the documents appended since to the groups of the last one. How far
// each group list was written is kept here until Zerar.
class TEscritaIncremental {
public:
    // Documents written are freed (a caller that writes the block in parts
    // to hold less in memory); otherwise they stay until the block is cleared.
    bool LiberarEscritos = false;

    void Zerar() { FEscritos.clear(); }

    // Linha writes an establishment's own line, Grupos its groups; Qtd is the
    // number of establishments already written. A block marked with data
    // but without establishment raises with the register's name.
    template <class TEstab, class FLinha, class FGrupos>
    void Estabelecimentos(const TListaRegistros<TEstab>& Lista, int& Qtd, const char* Bloco, const char* Registro,
                          FLinha&& Linha, FGrupos&& Grupos) {
        const int n = Lista.Count();
        if (n == 0)
            throw rtl::Exception(std::string("O bloco ") + Bloco + " está marcado com dados, mas não existe nenhum registro " +
                                 Registro + " (estabelecimento)!");
        if (Qtd < n) {
            for (int i = Qtd; i < n; ++i) {
                Linha(*Lista[i]);
                Grupos(*Lista[i]);
            }
            Qtd = n;
        } else {
            Grupos(*Lista[Qtd - 1]);
        }
    }

    // Writes the items of a group list not yet written, each with Gravar,
    // and adds their number to Qtd.
    template <class T, class F>
    void Grupo(TListaRegistros<T>& Lista, int& Qtd, F&& Gravar) {
        int& escritos = FEscritos[&Lista];
        for (int j = escritos; j < Lista.Count(); ++j) Gravar(*Lista[j]);
        Qtd += Lista.Count() - escritos;
        escritos = Lista.Count();
        if (LiberarEscritos) {
            Lista.Clear();
            FEscritos.erase(&Lista);
        }
    }

private:
    std::unordered_map<const void*, int> FEscritos;
};

// Writes every item of a child list with Gravar and adds their number to Qtd.
template <class T, class F>
void GravarLista(const TListaRegistros<T>& Lista, int& Qtd, F&& Gravar) {
    for (const auto& r : Lista) Gravar(*r);
    Qtd += Lista.Count();
}

}  // namespace quarv::efd
