#pragma once
// The declaration of one SPED Fiscal (EFD ICMS/IPI) file: the delimited
// layout with "|", the register code in field 1, accents replaced, values of
// variable size trimmed, dates "DDMMYYYY"; money written with at most two
// decimals and the decimal kinds with their published number of decimals
// (halves away from zero). It opens and closes the blocks with their
// movement indicator and line count and writes block 9.
//
// Made through Create; the generator holds it and calls the factories
// (TBaseDeclaracaoSPED) and the block operations. Its field classifier is
// installed process-wide while it is the newest declaration.
#include <memory>
#include <string>
#include <string_view>

#include "business/declarations/BaseDeclaracaoSPED.h"
#include "platform/rtl/DateTime.h"

namespace quarv::spedfiscal {

// The SPED Fiscal rules of field formats.
class TClassificadorSPED : public IClassificadorCampos {
public:
    bool ClassificarCampo(const TEntradaDoDicionario& Entrada, TFormatoCampo& Formato) const override;
};

class TDeclaracaoSPED : public TBaseDeclaracaoSPED {
public:
    static std::shared_ptr<TDeclaracaoSPED> Create();
    TDeclaracaoSPED();   // through std::make_shared (Create)

    // '0', 'B', 'C', 'D', 'E', 'G', 'H', 'K' or '1': writes the block's
    // opening register with its indicator empty.
    void AbrirBloco(char Bloco);
    // Writes the open block's closing register with its line count and sets
    // the indicator of its opening line.
    void FecharBloco();
    // Block 9: 9001, one 9900 per register type, 9990 and 9999.
    void GerarBloco9();
    // Lines appended so far whose register code begins with the letter.
    int ContarRegistrosBloco(char Bloco) const;
    // The letter of the open block; '\0' when none is.
    char BlocoAberto() const { return FBlocoAberto; }

    // The timing of the generation steps (process-wide start moment).
    static void IniciarCronometro();
    static rtl::TDateTime TempoDecorrido();
    // Appends a line to "SpedFiscal.log" in the program's log folder.
    static void GravarLogSped(std::string_view Texto);
    static std::string ArquivoLogSped();

protected:
    int CasasDecimais(const TEntradaDoDicionario& Entrada) const override;

private:
    TRegistroGerado RegistroAbertura(char Bloco);
    TRegistroGerado RegistroEncerramento(char Bloco);
    char FBlocoAberto = '\0';
    std::shared_ptr<TClassificadorSPED> FClassificador;
};

}  // namespace quarv::spedfiscal
