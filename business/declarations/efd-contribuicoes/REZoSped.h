#pragma once
// The base of every block writer of the EFD-Contribuições file: the period,
// the flag that says the block reached the file for the current generation,
// and the clearing the component runs after each file.
#include <memory>
#include <string>
#include <vector>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "business/declarations/efd-contribuicoes/REZoTXTClass.h"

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
    void LimparBloco() override {
        LimparLinhasPendentes();
        CriarRegistros();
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
