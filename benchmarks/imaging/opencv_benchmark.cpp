// The single-threaded OpenCV calls that do the same kind of work as our
// toolkit's filters, on the same 640 x 512 document picture: the yardstick
// for toolkit_benchmark, which is linked into the same program. Built only
// where OpenCV is installed.
#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <vector>

#include "tests/imaging/synthetic_document.h"

namespace {

cv::Mat DocumentPicture() {
    static std::vector<uint8_t> bgr = zvp::testing::SyntheticDocumentBgr(640, 512);
    cv::setNumThreads(1);
    return cv::Mat(512, 640, CV_8UC3, bgr.data()).clone();
}

// Grey Sobel magnitude: grey conversion, both derivatives, |gx| + |gy|.
void BM_OpenCvSobelMagnitude(benchmark::State& state) {
    const cv::Mat picture = DocumentPicture();
    cv::Mat grey, gx, gy, ax, ay, magnitude;
    for (auto _ : state) {
        cv::cvtColor(picture, grey, cv::COLOR_BGR2GRAY);
        cv::Sobel(grey, gx, CV_16S, 1, 0);
        cv::Sobel(grey, gy, CV_16S, 0, 1);
        cv::convertScaleAbs(gx, ax);
        cv::convertScaleAbs(gy, ay);
        cv::add(ax, ay, magnitude);
        benchmark::DoNotOptimize(magnitude.data);
    }
}
BENCHMARK(BM_OpenCvSobelMagnitude)->Unit(benchmark::kMicrosecond);

// A 3 x 3 emboss kernel on the colour picture, offset to mid-grey.
void BM_OpenCvFilter2DEmboss(benchmark::State& state) {
    const cv::Mat picture = DocumentPicture();
    const cv::Mat kernel =
        (cv::Mat_<float>(3, 3) << -0.5f, -0.5f, 0, -0.5f, 0, 0.5f, 0, 0.5f, 0.5f);
    cv::Mat out;
    for (auto _ : state) {
        cv::filter2D(picture, out, -1, kernel, cv::Point(-1, -1), 128);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_OpenCvFilter2DEmboss)->Unit(benchmark::kMicrosecond);

// Bilinear rotation about the centre keeping the frame, black outside.
void BM_OpenCvWarpAffine(benchmark::State& state) {
    const cv::Mat picture = DocumentPicture();
    const double degrees = static_cast<double>(state.range(0)) / 100.0;
    const cv::Mat rotation = cv::getRotationMatrix2D(cv::Point2f(319.5f, 255.5f), -degrees, 1.0);
    cv::Mat out;
    for (auto _ : state) {
        cv::warpAffine(picture, out, rotation, picture.size(), cv::INTER_LINEAR,
                       cv::BORDER_CONSTANT, cv::Scalar());
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_OpenCvWarpAffine)->Arg(3000)->Arg(-9000)->Unit(benchmark::kMicrosecond);

// A 3 x 3 sharpening kernel on the colour picture (our amount 8).
void BM_OpenCvFilter2DSharpen(benchmark::State& state) {
    const cv::Mat picture = DocumentPicture();
    const float n = -1.0f / 8.0f;
    const cv::Mat kernel = (cv::Mat_<float>(3, 3) << n, n, n, n, 2.0f, n, n, n, n);
    cv::Mat out;
    for (auto _ : state) {
        cv::filter2D(picture, out, -1, kernel);
        benchmark::DoNotOptimize(out.data);
    }
}
BENCHMARK(BM_OpenCvFilter2DSharpen)->Unit(benchmark::kMicrosecond);

}  // namespace
