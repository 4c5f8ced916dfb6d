#pragma once
// The NF-e DANFE and NFC-e DANFCE printouts by report templates: preview,
// printer and PDF of notes, of their events and of voided number ranges.
// Each owns one data-set filler (TREZoNFeFRClass), which does the work.
#include <memory>
#include <string>

#include "fiscal/nfe/REZoNFeDANFEClass.h"
#include "fiscal/printouts/REZoNFeDANFEFRDM.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Streams.h"

namespace quarv {

class EREZoNFeDANFEFR : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// Texts of the installation: the national portal's address in the
// authenticity line and the credit line printed when no system text is set.
extern std::string PortalNacionalNFe;
extern std::string CreditoSistema;

// What the two template printouts share: the filler that does the work,
// the options it keeps, and the entry points forwarded to it (the to-file
// PDF variants leave the file written in ArquivoPDF).
template <class TBase>
class TREZoNFeImpressaoFR : public TBase {
public:
    TREZoNFeImpressaoFR() : FdmDanfe(std::make_unique<TREZoNFeFRClass>(this)) {}

    const std::string& FastFile() const { return FdmDanfe->FFastFile; }
    void SetFastFile(std::string v) { FdmDanfe->FFastFile = std::move(v); }
    const std::string& FastFileEvento() const { return FdmDanfe->FFastFileEvento; }
    void SetFastFileEvento(std::string v) { FdmDanfe->FFastFileEvento = std::move(v); }
    const std::string& FastFileInutilizacao() const { return FdmDanfe->FFastFileInutilizacao; }
    void SetFastFileInutilizacao(std::string v) { FdmDanfe->FFastFileInutilizacao = std::move(v); }
    bool& IncorporarBackgroundPdf() { return FdmDanfe->FIncorporarBackgroundPdf; }
    bool& IncorporarFontesPdf() { return FdmDanfe->FIncorporarFontesPdf; }
    bool& OtimizaImpressaoPdf() { return FdmDanfe->FOtimizaImpressaoPdf; }
    TfrxPrintMode& PrintMode() { return FdmDanfe->FPrintMode; }
    int& PrintOnSheet() { return FdmDanfe->FPrintOnSheet; }
    std::vector<TBorderIcon>& BorderIcon() { return FdmDanfe->FBorderIcon; }
    bool& ExibeCaptionButton() { return FdmDanfe->FExibeCaptionButton; }
    TfrxZoomMode& ZoomModePadrao() { return FdmDanfe->FZoomModePadrao; }
    bool& ThreadSafe() { return FdmDanfe->FThreadSafe; }
    TREZoNFeFRClass& dmDanfe() { return *FdmDanfe; }

    void ImprimirDANFE(TNFe* NFE = nullptr) override { FdmDanfe->ImprimirDANFE(NFE); }
    void ImprimirDANFEResumido(TNFe* NFE = nullptr) override { FdmDanfe->ImprimirDANFEResumido(NFE); }
    void ImprimirDANFEPDF(TNFe* NFE = nullptr) override {
        FdmDanfe->ImprimirDANFEPDF(NFE, nullptr);
        this->ArquivoPDF = FdmDanfe->ArquivoPDF();
    }
    void ImprimirDANFEPDF(rtl::TStream& AStream, TNFe* NFE = nullptr) override {
        FdmDanfe->ImprimirDANFEPDF(NFE, &AStream);
    }
    void ImprimirEVENTO(TNFe* NFE = nullptr) override { FdmDanfe->ImprimirEVENTO(NFE); }
    void ImprimirEVENTOPDF(TNFe* NFE = nullptr) override {
        FdmDanfe->ImprimirEVENTOPDF(NFE, nullptr);
        this->ArquivoPDF = FdmDanfe->ArquivoPDF();
    }
    void ImprimirEVENTOPDF(rtl::TStream& AStream, TNFe* NFE = nullptr) override {
        FdmDanfe->ImprimirEVENTOPDF(NFE, &AStream);
    }
    void ImprimirINUTILIZACAO(TNFe* = nullptr) override { FdmDanfe->ImprimirINUTILIZACAO(); }
    void ImprimirINUTILIZACAOPDF(TNFe* = nullptr) override {
        FdmDanfe->ImprimirINUTILIZACAOPDF(nullptr);
        this->ArquivoPDF = FdmDanfe->ArquivoPDF();
    }
    void ImprimirINUTILIZACAOPDF(rtl::TStream& AStream, TNFe* = nullptr) override {
        FdmDanfe->ImprimirINUTILIZACAOPDF(&AStream);
    }

protected:
    std::unique_ptr<TREZoNFeFRClass> FdmDanfe;
};

class TREZoNFeDANFEFR : public TREZoNFeImpressaoFR<TREZoNFeDANFEClass> {
public:
    std::string NomeClasse() const override { return "TREZoNFeDANFEFR"; }
    int EspessuraBorda = 1;
    std::string MarcaDaguaMSG;
};

class TREZoNFeDANFCEFR : public TREZoNFeImpressaoFR<TREZoNFeDANFCEClass> {
public:
    std::string NomeClasse() const override { return "TREZoNFeDANFCEFR"; }
};

}  // namespace quarv
