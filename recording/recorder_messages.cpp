/*
 * Maps each failed recorder step to the message shown for it. A fixed table pairs steps with a
 * title carrying an error code, a text and an icon, and RecorderMessage finds a step's entry by a
 * linear search. Steps left out of the table, kNone and kStartConvert, get no message.
 */
#include "recording/recorder_messages.h"

#include <utility>

namespace {

using zvp::ui::CodedMessage;
using zvp::ui::MessageIcon;

// One entry per step, in the enum's order. Every entry carries the exclamation icon, and the three
// object-creation steps share one text under different titles. The array has static storage, so
// pointers into it stay valid for the whole run.
const std::pair<RecorderStep, CodedMessage> kMessages[] = {
    {RecorderStep::kInitializeCom,
     {L"Error (AVI00003)", L"Fail to initialize COM library ", MessageIcon::Exclamation}},
    {RecorderStep::kCreateConvert,
     {L"Error (AVI00004)",
      L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
      L"낮습니다. (8.0이상 필요)",
      MessageIcon::Exclamation}},
    {RecorderStep::kCreateSource,
     {L"Error (AVI00005)",
      L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
      L"낮습니다. (8.0이상 필요)",
      MessageIcon::Exclamation}},
    {RecorderStep::kCreateMediaType,
     {L"Error (AVI00006)",
      L"객체생성에 실패하였습니다.  \n라이브러리(ltmm_n.dll)가 손상되었거나, DirectX 버전이 "
      L"낮습니다. (8.0이상 필요)",
      MessageIcon::Exclamation}},
    {RecorderStep::kSetMajorType,
     {L"Error (AVI00007)", L"Fail to set type to MEDIATYPE_Video ", MessageIcon::Exclamation}},
    {RecorderStep::kSetSubtype,
     {L"Error (AVI00008)", L"Fail to set subtype to MEDIASUBTYPE_RGB24 ",
      MessageIcon::Exclamation}},
    {RecorderStep::kSetFormatType,
     {L"Error (AVI00009)", L"Fail to set format to FORMAT_VideoInfo ", MessageIcon::Exclamation}},
    {RecorderStep::kGetCompressors,
     {L"Error (AVI00010)", L"Fail to get video compressor collection objects ",
      MessageIcon::Exclamation}},
    {RecorderStep::kFindCompressor,
     {L"Error (AVI00011)", L"Fail to find Video compressors  ", MessageIcon::Exclamation}},
    {RecorderStep::kCompressorMissing,
     {L"Error (AVI00012)",
      L"Mpeg4 코덱이 설치되지 않았습니다.  \n캡쳐된 영상은 압축되지 않을 것입니다.  ",
      MessageIcon::Exclamation}},
    {RecorderStep::kSelectCompressor,
     {L"Error (AVI00013)", L"Fail to put Video compressors  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetFormatData,
     {L"Error (AVI00014)", L"Fail to set format data  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetFixedSize,
     {L"Error (AVI00015)", L"Fail to put fixed image size sample  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetSampleSize,
     {L"Error (AVI00016)", L"Fail to put sample image size  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetSourceType,
     {L"Error (AVI00017)", L"Fail to set the source media type  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetConvertSource,
     {L"Error (AVI00018)", L"Fail to set the convert object source  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetTargetFile,
     {L"Error (AVI00019)", L"Fail to set the convert output file  ", MessageIcon::Exclamation}},
    {RecorderStep::kCreateDC, {L"Error (AVI00020)", L"Out of Memory!  ", MessageIcon::Exclamation}},
    {RecorderStep::kCreateDibSection,
     {L"Error (AVI00022)", L"Fail to create DIB section  ", MessageIcon::Exclamation}},
    {RecorderStep::kCreateFont,
     {L"Error (AVI00023)", L"Fail to create Font indirect  ", MessageIcon::Exclamation}},
    {RecorderStep::kGetSampleBuffer,
     {L"Error (AVI00024)",
      L"하드디스크 저장 공간이 부족하거나 접근에러가 발생하였습니다.   \n파일시스템이 FAT32인경우 "
      L"최대 4GB를 넘을 수 없습니다.    ",
      MessageIcon::Exclamation}},
    {RecorderStep::kSetSampleTime,
     {L"Error (AVI00025)", L"Fail to set the time based on frame rate ", MessageIcon::Exclamation}},
    {RecorderStep::kSetMediaTime,
     {L"Error (AVI00026)", L"Fail to set media time ", MessageIcon::Exclamation}},
    {RecorderStep::kSetSyncPoint,
     {L"Error (AVI00027)", L"Fail to set Sync Point  ", MessageIcon::Exclamation}},
    {RecorderStep::kSetSampleData,
     {L"Error (AVI00027)", L"Fail to set DIB Data ", MessageIcon::Exclamation}},
    {RecorderStep::kDeliverSample,
     {L"Error (AVI00028)", L"Fail to send the sample downstrem ", MessageIcon::Exclamation}},
    {RecorderStep::kDeliverEndOfStream,
     {L"Error (AVI00029)", L"Fail to deliver end of stream ", MessageIcon::Exclamation}},
    {RecorderStep::kStopConvert,
     {L"Error (AVI00030)", L"Fail to stop convert process ", MessageIcon::Exclamation}},

};

}  // namespace

// Walks the table from the front and returns the first entry whose step matches; with one entry
// per step, that is the step's own message. The cost is linear in the length of the table, which
// is fixed.
const CodedMessage* RecorderMessage(RecorderStep step) {
    for (const auto& [candidate, message] : kMessages) {
        if (candidate == step) {
            // The address of the table entry itself, not a copy; callers must not free it.
            return &message;
        }
    }
    // Reached for a step with no entry (kNone, kStartConvert or any value outside the table), so
    // callers must treat null as no message to show.
    return nullptr;
}
